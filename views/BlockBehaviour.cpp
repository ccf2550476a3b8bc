/*
 * Ties a pooled view object to one block entity and then follows that entity through listener
 * callbacks for position, scale, colour, the dots animation and destruction. Link starts it all,
 * and OnDestroyed ends it by handing the object back to the pool. The extra cubes of a grouped
 * block live in two lists matched by index, one of renderers and one of colliders; the lists only
 * grow, and unused entries are switched off instead of destroyed, so a reused view can take them
 * up again.
 */
#include "views/BlockBehaviour.hpp"

#include "config/BlockConfig.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"
#include "views/ViewAssets.hpp"

BlockBehaviour::BlockBehaviour(engine::MeshRenderer* renderer, engine::BoxCollider* collider,
                               engine::GameObject* deadIcon, engine::GameObject* dotsIcon)
    : renderer(renderer), collider(collider), deadIcon(deadIcon), dotsIcon(dotsIcon) {}

void BlockBehaviour::Awake() {
    // The pulse in SetMaterial changes this icon's scale and can be stopped midway, so the resting
    // scale is recorded before any pulse runs.
    if (deadIcon) _deadIconScale = deadIcon->GetTransform()->LocalScale();
    // Made with the view, so taking a Double or a Triple from the pool in play makes no objects.
    if (renderer) AdjustPuppetAndCollider(MaxPuppets);
}

// The entity is stored first because AddListeners and Initialize both work through _linkedEntity.
void BlockBehaviour::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    AddListeners();
    Initialize();
}

void BlockBehaviour::AddListeners() {
    _linkedEntity->AddPositionListener(this);
    _linkedEntity->AddScaleListener(this);
    _linkedEntity->AddGameDestroyedListener(this);
    _linkedEntity->AddBlockColorListener(this);
    _linkedEntity->AddDotsIconAnimationListener(this);
}

// The entity needs its position, and its block colour when there is a renderer, before it is
// linked, as both are read here without a check. SetMaterial comes before SetPuppets because the
// puppets copy the main cube's material.
void BlockBehaviour::Initialize() {
    _linkedEntity->AddCollider(collider);
    GetTransform()->SetPosition(_linkedEntity->position().Value);
    SetMaterial();
    if (_linkedEntity->hasBlockGroup()) {
        SetPuppets(_linkedEntity->blockGroup().Positions);
    } else {
        ClosePuppets();
    }
    // A cube in a tile takes the board's tile scale, or 1 when none is set. It is stored on the
    // entity and not written to the transform here; OnScale does that.
    if (_linkedEntity->hasTile()) {
        GameContext& game = Contexts::sharedInstance().game;
        _linkedEntity->ReplaceScale(game.hasTileScale() ? game.tileScale().Value : Float3(1.0f));
    }
}

void BlockBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}

void BlockBehaviour::OnScale(GameEntity*, Float3 value) {
    GetTransform()->SetLocalScale(value);
}

void BlockBehaviour::OnBlockColor(GameEntity*, Int3) {
    SetMaterial();
}

void BlockBehaviour::SetMaterial() {
    if (!renderer) return;
    const IBlockConfig& config = *Contexts::sharedInstance().config.blockConfig().value;
    const Int3 c = _linkedEntity->blockColor().Value;
    const std::string* name = &BlockMaterialName(config, c, _linkedEntity->isRainbow());

    // Black and rainbow are recognised by the material name chosen above, not by the colour value
    // itself.
    const bool black = *name == config.BlackMaterial();
    if (deadIcon) {
        engine::Transform* icon = deadIcon->GetTransform();
        // A pulse left running on a hidden icon would keep costing a tween for the life of the pool.
        engine::Tween::Kill(icon);
        deadIcon->SetActive(black);
        if (black) {
            // A killed pulse may have stopped mid-swing, so the icon goes back to its resting
            // scale first. From a resting scale of 1 the pulse then swings between 1 and 1.1, half
            // a second each way, without end.
            icon->SetLocalScale(_deadIconScale);
            engine::Tween::Scale(icon, _deadIconScale * 1.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    if (black) {
        if (dotsIcon) dotsIcon->SetActive(false);
        // The tutorial is requested for as long as the registry does not report it as shown; that
        // record is not changed here.
        if (!Registry::BlackBlockInfoShowed()) Contexts::sharedInstance().game.isBlackBlockTutorial(true);
    } else if (dotsIcon) {
        const bool rainbow = *name == config.RainbowMaterial();
        // A plain block shows dots once a component exceeds 1, a rainbow block as soon as one
        // exceeds 0. So (1, 0, 1) has no dots when plain but has them when rainbow, and (2, 0, 0)
        // has them either way.
        const bool dots = c.x > 1 || c.y > 1 || c.z > 1 || (rainbow && (c.x > 0 || c.y > 0 || c.z > 0));
        dotsIcon->SetActive(dots);
    }
    renderer->sharedMaterial = ViewMaterial(*name);
}

void BlockBehaviour::SetPuppets(const std::vector<Int2>& puppetPositions) {
    const int n = static_cast<int>(puppetPositions.size());
    // This both fills the lists up to n and switches every puppet off, so when a view goes from
    // two puppets to one, the second stays hidden.
    AdjustPuppetAndCollider(n);
    const engine::Float3 centre = collider ? collider->Center() : engine::Float3(0.0f);
    const engine::Float3 size = collider ? collider->Size() : engine::Float3(1.0f);
    for (int i = 0; i < n; ++i) {
        const Int2 o = puppetPositions[static_cast<std::size_t>(i)];
        engine::MeshRenderer* puppet = _puppetBlocks[static_cast<std::size_t>(i)];
        const float floor = renderer ? renderer->GetTransform()->LocalPosition().y : 0.0f;
        // The offset's y runs along the view's z axis: (1, 0) puts the cube one unit along x, (0,
        // 1) one unit along z. The height is the main cube's.
        puppet->GetTransform()->SetLocalPosition(engine::Float3(float(o.x), floor, float(o.y)));
        if (renderer) puppet->sharedMaterial = renderer->sharedMaterial;
        puppet->GetGameObject()->SetActive(true);
        engine::BoxCollider* box = _puppetColliders[static_cast<std::size_t>(i)];
        box->SetSize(size);
        // These boxes sit on the view object itself, so the offset has to go into the box's
        // centre; moving the puppet's transform does not move its box.
        box->SetCenter(engine::Float3(float(o.x), centre.y, float(o.y)));
        box->SetEnabled(true);
    }
}

void BlockBehaviour::AdjustPuppetAndCollider(int count) {
    while (static_cast<int>(_puppetBlocks.size()) < count)
        _puppetBlocks.push_back(CreatePuppetBlock());
    while (static_cast<int>(_puppetColliders.size()) < count)
        _puppetColliders.push_back(CreatePuppetCollider());
    ClosePuppets();
}

// A puppet cube has its own object, which can be deactivated whole. The boxes share the view's
// object, so they are disabled one by one as components.
void BlockBehaviour::ClosePuppets() {
    for (engine::MeshRenderer* puppet : _puppetBlocks)
        puppet->GetGameObject()->SetActive(false);
    for (engine::BoxCollider* box : _puppetColliders)
        box->SetEnabled(false);
}

// Needs a renderer. The copy is parented to the view, so it moves and scales with it.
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
    // The flag is a one-time request, cleared at once so that it can be raised again.
    entity->isDotsIconAnimation(false);
    ScaleDots();
}

void BlockBehaviour::ScaleDots() {
    if (!dotsIcon) return;
    engine::Transform* icon = dotsIcon->GetTransform();
    // A bounce still running is stopped and the icon reset, so repeated requests do not add up.
    // The scale goes from 0.2 to 0.3 in 0.2 seconds and back in 0.1.
    engine::Tween::Kill(icon);
    icon->SetLocalScale(engine::Float3(0.2f));
    icon->SetLocalEulerAngles(engine::Float3(90.0f, 0.0f, 0.0f));
    engine::Tween::Scale(icon, engine::Float3(0.3f), 0.2f).OnComplete([icon] {
        engine::Tween::Scale(icon, engine::Float3(0.2f), 0.1f).SetEase(engine::Ease::Linear);
    });
}

void BlockBehaviour::OnDestroyed(GameEntity*) {
    UnlinkObject(GetGameObject());
    // The object's name serves as the pool key, so a view must keep its template's name while in
    // use.
    PoolController::Return(GetGameObject()->Name(), GetGameObject());
    ClosePuppets();
}
