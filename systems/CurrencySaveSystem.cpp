/*
 * Reacts to Currency being added on a data entity by writing its count to the Registry.
 */
#include "systems/CurrencySaveSystem.hpp"

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"

CurrencySaveSystem::CurrencySaveSystem(Contexts& contexts) : ReactiveSystem(GetTrigger(contexts.data)) {}

std::unique_ptr<ecs::Collector> CurrencySaveSystem::GetTrigger(DataContext& context) {
    return context.CreateCollector(DataMatcher::Currency(), ecs::GroupEvent::Added);
}

// Drops entities that no longer have Currency when the batch is processed, since Execute reads it
// unconditionally.
bool CurrencySaveSystem::Filter(DataEntity* entity) {
    return entity->hasCurrency();
}

void CurrencySaveSystem::Execute(std::vector<DataEntity*>& entities) {
    for (auto* entity : entities)
        Registry::CoinCount(entity->currency().Count);
}
