/*
 * Collects UI entities when an IncrementalButton is added and keeps those that still have it at
 * processing time; Execute is empty, so nothing further happens to them.
 */
#include "systems/IncrementChangedSystem.hpp"

#include "ecs/Contexts.hpp"

IncrementChangedSystem::IncrementChangedSystem(Contexts& contexts)
    : ReactiveSystem(GetTrigger(contexts.uI)) {}

std::unique_ptr<ecs::Collector> IncrementChangedSystem::GetTrigger(UIContext& context) {
    return context.CreateCollector(UIMatcher::IncrementalButton(), ecs::GroupEvent::Added);
}

bool IncrementChangedSystem::Filter(UIEntity* entity) {
    return entity->hasIncrementalButton();
}

void IncrementChangedSystem::Execute(std::vector<UIEntity*>&) {}
