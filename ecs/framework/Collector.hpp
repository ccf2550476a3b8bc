#pragma once
// Gathers the entities that groups report, each once, in the order first reported.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "ecs/framework/Entity.hpp"
#include "ecs/framework/GroupObserver.hpp"

namespace ecs {

class Collector final {
  public:
    Collector(std::vector<std::pair<Group*, GroupEvent>> triggers);
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    void Activate();
    void Deactivate();
    void ClearCollectedEntities() {
        for (auto* e : _collected) {
            _isCollected[std::size_t(e->Id())] = Mark::No;
            e->ReleaseUnchecked();
        }
        _collected.clear();
    }
    int count() const { return int(_collected.size()); }
    bool IsCollected(const Entity& entity) const {
        const auto id = std::size_t(entity.Id());
        return id < _isCollected.size() && _isCollected[id] == Mark::Yes;
    }
    const std::vector<Entity*>& collectedEntities() const { return _collected; }

    // Called by the watched groups, on every report of the event it watches there.
    void Collect(Entity& entity) {
        const auto id = std::size_t(entity.Id());
        if (id >= _isCollected.size()) Grow(id);
        if (_isCollected[id] == Mark::Yes) return;
        _isCollected[id] = Mark::Yes;
        _collected.push_back(&entity);
        entity.RetainUnchecked();  // the set holds each entity once
    }

    // Room for ids below `capacity`, so that new entities up to it cost nothing.
    void ReserveIds(std::size_t capacity) {
        if (_isCollected.size() < capacity) _isCollected.resize(capacity, Mark::No);
    }
    // Room to collect `entities` between two clears; the owner's hook hears of it, to size what it copies
    // the collected entities into.
    void Reserve(std::size_t entities) {
        _collected.reserve(entities);
        if (_onReserve) _onReserve(entities);
    }
    void OnReserve(std::function<void(std::size_t)> hook) { _onReserve = std::move(hook); }

  private:
    void Grow(std::size_t id);

    std::vector<std::pair<Group*, GroupEvent>> _triggers;
    std::vector<Entity*> _collected;
    // By entity id. Not a character type: a store to one would alias every other value on the hot path.
    enum class Mark : std::uint8_t { No, Yes };
    std::vector<Mark> _isCollected;
    bool _active = false;
    std::function<void(std::size_t)> _onReserve;
};

}  // namespace ecs
