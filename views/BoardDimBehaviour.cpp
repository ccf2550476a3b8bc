#include "views/BoardDimBehaviour.hpp"

#include <algorithm>

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "views/ViewTemplates.hpp"

namespace {

// Past the outer tiles' edges, so the whole board reads as one dimmed area.
constexpr float Margin = 0.25f;

}  // namespace

void BoardDimBehaviour::Awake() {
    _material = engine::MakeMaterial("BoardDim", engine::Color(0.02f, 0.03f, 0.1f, 0.0f));
    _material->transparent = true;
    _material->unlit = true;
    engine::GameObject* veil = engine::GameObject::Create("Veil", GetTransform());
    _veil = veil->AddComponent<engine::MeshRenderer>(engine::Engine::Current().GetResources().GetMesh("Cube"),
                                                     _material);
    veil->SetActive(false);
    GameContext& game = Contexts::sharedInstance().game;
    _tiles = &game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::Tile})
                                .NoneOf({GameComponentsLookup::BlockColor, GameComponentsLookup::Destroyed}));
    _listener = game.CreateEntity();
    _listener->AddAnyBoosterUseListener(this);
    _listener->AddAnyBoosterUseRemovedListener(this);
}

void BoardDimBehaviour::OnDestroy() {
    if (_listener && _listener->IsEnabled()) _listener->isDestroyed(true);
}

float BoardDimBehaviour::Alpha() const {
    return _material ? _material->color.a : 0.0f;
}

void BoardDimBehaviour::OnAnyBoosterUse(GameEntity*, BoosterType boosterType) {
    // Switching the slots is done at once; only an aimed tool waits for a target.
    if (boosterType != BoosterType::Hammer && boosterType != BoosterType::ColorfulPaint) {
        _target = 0.0f;
        return;
    }
    CoverBoard();
    _target = ShownAlpha;
    _veil->GetGameObject()->SetActive(true);
}

void BoardDimBehaviour::OnAnyBoosterUseRemoved(GameEntity*) {
    _target = 0.0f;
}

void BoardDimBehaviour::CoverBoard() {
    // Over the tiles as they are laid out now, whatever board the level built.
    bool any = false;
    Float3 lo(0.0f), hi(0.0f);
    float scale = 1.0f;
    for (ecs::Entity* e : _tiles->entities()) {
        auto* tile = static_cast<GameEntity*>(e);
        if (!tile->hasPosition()) continue;
        const Float3 p = tile->position().Value;
        lo = any ? Float3(std::min(lo.x, p.x), p.y, std::min(lo.z, p.z)) : p;
        hi = any ? Float3(std::max(hi.x, p.x), p.y, std::max(hi.z, p.z)) : p;
        if (tile->hasScale()) scale = tile->scale().Value.x;
        any = true;
    }
    if (!any) return;
    // Just over the resting cubes' tops: below it the board, above it the tools and a lifted block.
    const float top = lo.y + (TileSlabTop + CubeSize) * scale + 0.03f;
    const float rim = scale * TileSlabSize + 2.0f * Margin * scale;
    engine::Transform* t = _veil->GetTransform();
    t->SetPosition(Float3((lo.x + hi.x) * 0.5f, top, (lo.z + hi.z) * 0.5f));
    t->SetLocalScale(Float3(hi.x - lo.x + rim, 0.01f, hi.z - lo.z + rim));
}

void BoardDimBehaviour::Update() {
    if (!_veil || !_veil->GetGameObject()->ActiveSelf()) return;
    float& a = _material->color.a;
    const float step = ShownAlpha / FadeSeconds * engine::Time::DeltaTime();
    a = a < _target ? std::min(a + step, _target) : std::max(a - step, _target);
    if (a <= 0.0f && _target <= 0.0f) _veil->GetGameObject()->SetActive(false);
}
