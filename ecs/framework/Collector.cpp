#include "ecs/framework/Collector.hpp"

#include <algorithm>

#include "ecs/framework/Group.hpp"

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
        group->AddCollector(this, event);
    _active = true;
}

void Collector::Deactivate() {
    if (!_active) return;
    for (auto& [group, event] : _triggers)
        group->RemoveCollector(this);
    ClearCollectedEntities();
    _active = false;
}

void Collector::Grow(std::size_t id) {
    // Doubling: a new entity id grows the table rarely, and never once the world has reached its size.
    _isCollected.resize(std::max(id + 1, _isCollected.size() * 2), Mark::No);
}

}  // namespace ecs
