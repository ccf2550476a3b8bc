#include "views/BlockBehaviour.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/BlockConfig.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/PortableMath.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"
#include "views/ViewAssets.hpp"
#include "views/ViewTemplates.hpp"

namespace {

// Higher than this a block is in the air: in the hand, or flying back to its slot.
constexpr float AirborneAbove = 0.5f;
// The landing squash: this much flatter at touch-down, then a damped spring through a stretch to rest.
constexpr float SquashDepth = 0.3f;
constexpr float SquashDecaySeconds = 0.09f;
constexpr float SquashPeriodSeconds = 0.2f;
// Sideways shift of a shadow per unit of height, away from the scene's light (from the lower left).
constexpr float ShadowSlantX = 0.05f;
constexpr float ShadowSlantZ = 0.08f;

float TileScaleNow() {
    GameContext& game = Contexts::sharedInstance().game;
    return game.hasTileScale() ? game.tileScale().Value.x : 1.0f;
}

}  // namespace

BlockBehaviour::BlockBehaviour(engine::MeshRenderer* renderer, engine::BoxCollider* collider,
                               engine::GameObject* deadIcon, engine::GameObject* dotsIcon,
                               engine::GameObject* shadow)
    : renderer(renderer), collider(collider), deadIcon(deadIcon), dotsIcon(dotsIcon), shadow(shadow) {}

void BlockBehaviour::Awake() {
    if (deadIcon) _deadIconScale = deadIcon->GetTransform()->LocalScale();
    if (renderer) _cubeLayer = renderer->GetGameObject()->Layer();
    if (deadIcon) _iconLayer = deadIcon->Layer();
    if (shadow) {
        shadow->SetActive(false);
        _shadows.push_back(shadow);
    }
    // Made with the view, so taking a Double or a Triple from the pool in play makes no objects.
    if (renderer) AdjustPuppetAndCollider(MaxPuppets);
}

void BlockBehaviour::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    AddListeners();
    Initialize();
    _shownColor = entity->blockColor().Value;
    _shownRainbow = entity->isRainbow();
    SetLifted(entity->position().Value.y > AirborneAbove);
    if (_lifted) PlaceShadows(entity->position().Value);
    _squashTime = -1.0f;
    ApplySquash(0.0f);
    if (entity->hasTile() && LandedByPlacement()) Squash();
}

bool BlockBehaviour::LandedByPlacement() const {
    // The placement that made this cube is still being judged this frame; a board being built has none.
    GameContext& game = Contexts::sharedInstance().game;
    if (!game.hasLastPlacedBlockPosition()) return false;
    const auto& placed = game.lastPlacedBlockPosition().Value;
    return std::find(placed.begin(), placed.end(), _linkedEntity->tile().Position) != placed.end();
}

void BlockBehaviour::Squash() {
    _squashTime = 0.0f;
    ApplySquash(SquashDepth);
}

void BlockBehaviour::Update() {
    if (_squashTime < 0.0f) return;
    _squashTime += engine::Time::DeltaTime();
    if (_squashTime >= SquashSeconds) {
        _squashTime = -1.0f;
        ApplySquash(0.0f);
        return;
    }
    const float t = _squashTime;
    const float wave = engine::portable::Cos(2.0f * std::numbers::pi_v<float> * t / SquashPeriodSeconds);
    ApplySquash(SquashDepth * std::exp(-t / SquashDecaySeconds) * wave);
}

void BlockBehaviour::ApplySquash(float squash) {
    // Flattened by `squash` (stretched when negative) with its volume kept, standing on the cell's floor.
    const float high = 1.0f - squash;
    const float wide = 1.0f / std::sqrt(std::max(high, 0.1f));
    const Float3 scale(CubeSize * wide, CubeSize * high, CubeSize * wide);
    const float floorY = -0.5f + CubeSize * high * 0.5f;
    auto apply = [&](engine::MeshRenderer* cube) {
        engine::Transform* t = cube->GetTransform();
        const Float3 p = t->LocalPosition();
        t->SetLocalPosition(Float3(p.x, floorY, p.z));
        t->SetLocalScale(scale);
    };
    if (renderer) apply(renderer);
    for (engine::MeshRenderer* puppet : _puppetBlocks)
        apply(puppet);
}

void BlockBehaviour::SetLifted(bool lifted) {
    _lifted = lifted;
    const int cubeLayer = lifted ? LiftedLayer : _cubeLayer;
    if (renderer) renderer->GetGameObject()->SetLayer(cubeLayer);
    for (engine::MeshRenderer* puppet : _puppetBlocks)
        puppet->GetGameObject()->SetLayer(cubeLayer);
    for (engine::GameObject* icon : {deadIcon, dotsIcon})
        if (icon) icon->SetLayer(lifted ? LiftedLayer : _iconLayer);
    for (std::size_t i = 0; i < _shadows.size(); ++i)
        _shadows[i]->SetActive(lifted && i <= std::size_t(_puppetCount));
}

void BlockBehaviour::PlaceShadows(Float3 position) {
    if (_shadows.empty()) return;
    const float scale = GetTransform()->LocalScale().y;
    if (scale <= 1e-4f) return;
    // On the tiles' top faces under the block, pushed away from the light the higher the block is, so
    // that it peeks out beside a block seen from straight above.
    const float board = TileSlabTop * TileScaleNow() + 0.02f;
    const float y = (board - position.y) / scale;
    const float dx = -y * ShadowSlantX, dz = -y * ShadowSlantZ;
    _shadows[0]->GetTransform()->SetLocalPosition(Float3(dx, y, dz));
    for (int i = 0; i < _puppetCount && std::size_t(i + 1) < _shadows.size(); ++i) {
        const Float3 p = _puppetBlocks[std::size_t(i)]->GetTransform()->LocalPosition();
        _shadows[std::size_t(i) + 1]->GetTransform()->SetLocalPosition(Float3(p.x + dx, y, p.z + dz));
    }
}

void BlockBehaviour::AddListeners() {
    _linkedEntity->AddPositionListener(this);
    _linkedEntity->AddScaleListener(this);
    _linkedEntity->AddGameDestroyedListener(this);
    _linkedEntity->AddBlockColorListener(this);
    _linkedEntity->AddDotsIconAnimationListener(this);
}

void BlockBehaviour::Initialize() {
    _linkedEntity->AddCollider(collider);
    GetTransform()->SetPosition(_linkedEntity->position().Value);
    SetMaterial();
    if (_linkedEntity->hasBlockGroup()) {
        SetPuppets(_linkedEntity->blockGroup().Positions);
    } else {
        ClosePuppets();
    }
    if (_linkedEntity->hasTile()) {
        GameContext& game = Contexts::sharedInstance().game;
        _linkedEntity->ReplaceScale(game.hasTileScale() ? game.tileScale().Value : Float3(1.0f));
    }
}

void BlockBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
    const bool lifted = value.y > AirborneAbove;
    if (lifted != _lifted) SetLifted(lifted);
    if (_lifted) PlaceShadows(value);
}

void BlockBehaviour::OnScale(GameEntity*, Float3 value) {
    GetTransform()->SetLocalScale(value);
    if (_lifted) PlaceShadows(GetTransform()->Position());
}

void BlockBehaviour::OnBlockColor(GameEntity* entity, Int3 value) {
    SetMaterial();
    // A cube whose colour a placement (or the brush) changed in its tile lands like a new one.
    const bool changed = value != _shownColor || entity->isRainbow() != _shownRainbow;
    _shownColor = value;
    _shownRainbow = entity->isRainbow();
    if (changed && entity->hasTile()) Squash();
}

void BlockBehaviour::SetMaterial() {
    if (!renderer) return;
    const IBlockConfig& config = *Contexts::sharedInstance().config.blockConfig().value;
    const Int3 c = _linkedEntity->blockColor().Value;
    const std::string* name = &BlockMaterialName(config, c, _linkedEntity->isRainbow());

    const bool black = *name == config.BlackMaterial();
    if (deadIcon) {
        engine::Transform* icon = deadIcon->GetTransform();
        // A pulse left running on a hidden icon would keep costing a tween for the life of the pool.
        engine::Tween::Kill(icon);
        deadIcon->SetActive(black);
        if (black) {
            icon->SetLocalScale(_deadIconScale);
            engine::Tween::Scale(icon, _deadIconScale * 1.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    if (black) {
        if (dotsIcon) dotsIcon->SetActive(false);
        if (!Registry::BlackBlockInfoShowed()) Contexts::sharedInstance().game.isBlackBlockTutorial(true);
    } else if (dotsIcon) {
        const bool rainbow = *name == config.RainbowMaterial();
        const bool dots = c.x > 1 || c.y > 1 || c.z > 1 || (rainbow && (c.x > 0 || c.y > 0 || c.z > 0));
        dotsIcon->SetActive(dots);
    }
    renderer->sharedMaterial = ViewMaterial(*name);
}

void BlockBehaviour::SetPuppets(const std::vector<Int2>& puppetPositions) {
    const int n = static_cast<int>(puppetPositions.size());
    AdjustPuppetAndCollider(n);
    const engine::Float3 centre = collider ? collider->Center() : engine::Float3(0.0f);
    const engine::Float3 size = collider ? collider->Size() : engine::Float3(1.0f);
    for (int i = 0; i < n; ++i) {
        const Int2 o = puppetPositions[static_cast<std::size_t>(i)];
        engine::MeshRenderer* puppet = _puppetBlocks[static_cast<std::size_t>(i)];
        const float floor = renderer ? renderer->GetTransform()->LocalPosition().y : 0.0f;
        puppet->GetTransform()->SetLocalPosition(Float3(float(o.x), floor, float(o.y)));
        if (renderer) puppet->GetTransform()->SetLocalScale(renderer->GetTransform()->LocalScale());
        if (renderer) puppet->sharedMaterial = renderer->sharedMaterial;
        puppet->GetGameObject()->SetActive(true);
        engine::BoxCollider* box = _puppetColliders[static_cast<std::size_t>(i)];
        box->SetSize(size);
        box->SetCenter(engine::Float3(float(o.x), centre.y, float(o.y)));
        box->SetEnabled(true);
    }
    _puppetCount = n;
    if (_lifted) {
        SetLifted(true);
        PlaceShadows(GetTransform()->Position());
    }
}

void BlockBehaviour::AdjustPuppetAndCollider(int count) {
    while (static_cast<int>(_puppetBlocks.size()) < count)
        _puppetBlocks.push_back(CreatePuppetBlock());
    while (static_cast<int>(_puppetColliders.size()) < count)
        _puppetColliders.push_back(CreatePuppetCollider());
    while (shadow && static_cast<int>(_shadows.size()) < count + 1)
        _shadows.push_back(engine::GameObject::Instantiate(*shadow, GetTransform()));
    ClosePuppets();
}

void BlockBehaviour::ClosePuppets() {
    _puppetCount = 0;
    for (std::size_t i = 1; i < _shadows.size(); ++i)
        _shadows[i]->SetActive(false);
    for (engine::MeshRenderer* puppet : _puppetBlocks)
        puppet->GetGameObject()->SetActive(false);
    for (engine::BoxCollider* box : _puppetColliders)
        box->SetEnabled(false);
}

engine::MeshRenderer* BlockBehaviour::CreatePuppetBlock() {
    engine::GameObject* copy = engine::GameObject::Instantiate(*renderer->GetGameObject(), GetTransform());
    return copy->GetComponent<engine::MeshRenderer>();
}

engine::BoxCollider* BlockBehaviour::CreatePuppetCollider() {
    const engine::Float3 size = collider ? collider->Size() : engine::Float3(1.0f);
    const engine::Float3 centre = collider ? collider->Center() : engine::Float3(0.0f);
    return GetGameObject()->AddComponent<engine::BoxCollider>(size, centre);
}

void BlockBehaviour::OnDotsIconAnimation(GameEntity* entity) {
    entity->isDotsIconAnimation(false);
    ScaleDots();
}

void BlockBehaviour::ScaleDots() {
    if (!dotsIcon) return;
    engine::Transform* icon = dotsIcon->GetTransform();
    engine::Tween::Kill(icon);
    icon->SetLocalScale(engine::Float3(0.2f));
    icon->SetLocalEulerAngles(engine::Float3(90.0f, 0.0f, 0.0f));
    engine::Tween::Scale(icon, engine::Float3(0.3f), 0.2f).OnComplete([icon] {
        engine::Tween::Scale(icon, engine::Float3(0.2f), 0.1f).SetEase(engine::Ease::Linear);
    });
}

void BlockBehaviour::OnDestroyed(GameEntity*) {
    SetLifted(false);
    _squashTime = -1.0f;
    ApplySquash(0.0f);
    UnlinkObject(GetGameObject());
    PoolController::Return(GetGameObject()->Name(), GetGameObject());
    ClosePuppets();
}
