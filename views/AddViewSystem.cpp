#include "views/AddViewSystem.hpp"

#include <stdexcept>

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Resources.hpp"
#include "engine/Scene.hpp"
#include "views/IView.hpp"
#include "views/PoolController.hpp"

namespace {

// The scene builder may have made the container already; all views hang under one "Views" object.
engine::Transform* ViewsContainer() {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    for (engine::Transform* root : scene.Roots()) {
        if (root->GetGameObject()->Name() == "Views") return root;
    }
    return engine::GameObject::Create("Views")->GetTransform();
}

// What play makes views of, and how many may be out at once on a board of `cells`: every cell's tile and
// cube, the blocks waiting beside it, and an explosion's effects for every cube (they outlive the next
// placement, hence the margin).
struct PlayView {
    const char* name;
    bool perCell;
    std::size_t extra;
};
constexpr PlayView PlayViews[] = {
    {"Tile", true, 0},
    {"Block", true, 8},
    {"ExplosionParticle", true, 8},
    {"ExplosionColorfulParticle", true, 8},
    {"WoodPieceParticle", true, 8},
    {"SmokeParticle", false, 8},
    {"BlockExplodeSound", true, 8},
    {"BlockPlaceSound", false, 32},
    {"BlockSwitchSound", false, 8},
    {"ToastText", true, 8},
    {"PraiseText", false, 4},
};

// A level's board is built in one batch, so its tiles tell the board's size before play starts: the pools
// are filled for it then, and no frame of play makes a view. A board bigger than any before tops them up
// once, at its start.
}  // namespace

void AddViewSystem::ReservePlayViews(const std::vector<GameEntity*>& entities) {
    std::size_t cells = 0;
    for (const GameEntity* entity : entities)
        if (entity->hasTile() && entity->asset().Name == "Tile") ++cells;
    if (cells == 0) return;
    for (const PlayView& view : PlayViews) {
        _key.assign(view.name);
        if (engine::Resources::HasTemplate(_key))
            PoolController::Reserve(_key, (view.perCell ? cells : 0) + view.extra);
    }
    // Every view made can be out under the container at once.
    _parent->ReserveChildren(PoolController::ObjectsMade());
}

AddViewSystem::AddViewSystem(Contexts& contexts)
    : ecs::ReactiveSystem<GameEntity>(GetTrigger(contexts.game)),
      _contexts(contexts),
      // Lists built without an engine (schedule checks) find their container when views are first made.
      _parent(engine::Engine::HasCurrent() ? ViewsContainer() : nullptr) {}

std::unique_ptr<ecs::Collector> AddViewSystem::GetTrigger(GameContext& context) {
    return context.CreateCollector(GameMatcher::Asset());
}

bool AddViewSystem::Filter(GameEntity* entity) {
    return entity->hasAsset() && !entity->hasView();
}

void AddViewSystem::Execute(std::vector<GameEntity*>& entities) {
    if (!_parent) _parent = ViewsContainer();
    ReservePlayViews(entities);
    for (GameEntity* entity : entities) {
        engine::GameObject* object = PoolController::Get(entity->asset().Name);
        object->GetTransform()->SetParent(_parent, true);
        auto* view = object->GetComponent<IView>();
        if (!view) throw std::logic_error("View template \"" + entity->asset().Name + "\" carries no view");
        view->Link(entity);
        entity->AddView(view);
    }
}
