/*
 * Reacts to entities that lost their View by calling OnDestroyed on their destroyed-listeners,
 * once the filter has dropped the entities that have none.
 */
#include "views/RemoveViewSystem.hpp"

#include "ecs/Contexts.hpp"

RemoveViewSystem::RemoveViewSystem(Contexts& contexts)
    : ecs::ReactiveSystem<GameEntity>(GetTrigger(contexts.game)), _contexts(contexts) {}

std::unique_ptr<ecs::Collector> RemoveViewSystem::GetTrigger(GameContext& context) {
    return context.CreateCollector(GameMatcher::View(), ecs::GroupEvent::Removed);
}

bool RemoveViewSystem::Filter(GameEntity* entity) {
    return entity->hasGameDestroyedListener();
}

void RemoveViewSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* entity : entities) {
        // The list is copied first, so a listener that changes the entity's own list while being
        // called does not upset the loop.
        _listenerBuffer.clear();
        const auto& listeners = entity->gameDestroyedListener().value;
        _listenerBuffer.insert(_listenerBuffer.end(), listeners.begin(), listeners.end());
        for (IGameDestroyedListener* listener : _listenerBuffer)
            listener->OnDestroyed(entity);
    }
}
