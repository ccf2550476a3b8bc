#pragma once
// What a group reports, and the interface of those who listen to it besides collectors.

namespace ecs {

class Entity;
class Group;
class IComponent;

enum class GroupEvent { Added, Removed, AddedOrRemoved };

// Told of a group's changes; entity indices are observers (collectors are called directly).
class IGroupObserver {
  public:
    virtual ~IGroupObserver() = default;
    virtual void OnEntityAdded(Group&, Entity&, int /*index*/, IComponent* /*component*/) {}
    virtual void OnEntityRemoved(Group&, Entity&, int /*index*/, IComponent* /*component*/) {}
    virtual void OnEntityUpdated(Group&, Entity&, int /*index*/, IComponent* /*previous*/,
                                 IComponent* /*next*/) {}
};

}  // namespace ecs
