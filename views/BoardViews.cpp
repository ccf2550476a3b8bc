/*
 * Turns questions from the input rules into calls on view components, going from an entity or a
 * hit object to its view. Where no view is found, the call does nothing or returns null or false.
 */
#include "views/BoardViews.hpp"

#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "views/BlockBehaviour.hpp"
#include "views/BoosterTool.hpp"
#include "views/TileBehaviour.hpp"

namespace {

// Goes from the entity's view to its transform, its object and the tile component; a gap at any
// step gives null.
TileBehaviour* TileViewOf(GameEntity* tile) {
    if (!tile || !tile->hasView() || !tile->view().IView) return nullptr;
    engine::Transform* transform = tile->view().IView->GetTransform();
    return transform ? transform->GetGameObject()->GetComponent<TileBehaviour>() : nullptr;
}

}  // namespace

BoardViews& BoardViews::Instance() {
    static BoardViews views;
    return views;
}

engine::BoxCollider* BoardViews::BlockColliderOf(engine::GameObject* hit) const {
    const auto* view = hit ? hit->GetComponent<BlockBehaviour>() : nullptr;
    return view ? view->ColliderComponent() : nullptr;
}

void BoardViews::SetGlow(GameEntity* tile, bool on) {
    if (TileBehaviour* view = TileViewOf(tile)) view->ShowGlow(on);
}

// False tells the caller that the tile has no view to play the unlock on.
bool BoardViews::UnlockTarget(GameEntity* tile) {
    TileBehaviour* view = TileViewOf(tile);
    if (!view) return false;
    view->UnlockTarget();
    return true;
}

bool BoardViews::ToolAnimating(BoosterType type) const {
    return BoosterTool::IsAnimating(type);
}
