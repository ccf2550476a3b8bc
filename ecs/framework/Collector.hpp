#pragma once
// Gathers the entities that groups report, each once, in the order first reported.

#include <cstdint>
#include <utility>
#include <vector>

#include "ecs/framework/Group.hpp"

namespace ecs {

class Collector final : public IGroupObserver {
  public:
    Collector(std::vector<std::pair<Group*, GroupEvent>> triggers);
    ~Collector() override;
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    void Activate();
    void Deactivate();
    void ClearCollectedEntities();
    int count() const { return int(_collected.size()); }
    const std::vector<Entity*>& collectedEntities() const { return _collected; }

    void OnEntityAdded(Group& group, Entity& entity, int index, IComponent* component) override;
    void OnEntityRemoved(Group& group, Entity& entity, int index, IComponent* component) override;

  private:
    void Collect(Entity& entity);

    std::vector<std::pair<Group*, GroupEvent>> _triggers;
    std::vector<Entity*> _collected;
    std::vector<std::uint8_t> _isCollected;  // by entity id
    bool _active = false;
};

}  // namespace ecs
