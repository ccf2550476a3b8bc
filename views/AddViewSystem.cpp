#include "views/AddViewSystem.hpp"

#include <stdexcept>

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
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

}  // namespace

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
    for (GameEntity* entity : entities) {
        engine::GameObject* object = PoolController::Get(entity->asset().Name);
        object->GetTransform()->SetParent(_parent, true);
        auto* view = object->GetComponent<IView>();
        if (!view) throw std::logic_error("View template \"" + entity->asset().Name + "\" carries no view");
        view->Link(entity);
        entity->AddView(view);
    }
}
