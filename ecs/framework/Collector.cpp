#include "ecs/framework/Collector.hpp"

#include <algorithm>

#include "ecs/framework/Entity.hpp"

namespace ecs {

Collector::Collector(std::vector<std::pair<Group*, GroupEvent>> triggers) : _triggers(std::move(triggers)) {
    Activate();
}

Collector::~Collector() {
    Deactivate();
}

void Collector::Activate() {
    if (_active) return;
    for (auto& [group, event] : _triggers)
        group->AddObserver(this, event);
    _active = true;
}

void Collector::Deactivate() {
    if (!_active) return;
    for (auto& [group, event] : _triggers)
        group->RemoveObserver(this);
    ClearCollectedEntities();
    _active = false;
}

void Collector::ClearCollectedEntities() {
    for (auto* e : _collected) {
        _isCollected[std::size_t(e->Id())] = 0;
        e->Release(this);
    }
    _collected.clear();
}

void Collector::Collect(Entity& entity) {
    auto id = std::size_t(entity.Id());
    if (id >= _isCollected.size()) _isCollected.resize(std::max(id + 1, _isCollected.size() * 2), 0);
    if (_isCollected[id]) return;
    _isCollected[id] = 1;
    _collected.push_back(&entity);
    entity.Retain(this);
}

void Collector::OnEntityAdded(Group&, Entity& entity, int, IComponent*) {
    Collect(entity);
}

void Collector::OnEntityRemoved(Group&, Entity& entity, int, IComponent*) {
    Collect(entity);
}

}  // namespace ecs
