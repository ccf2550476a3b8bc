#pragma once
// The entities that currently match one matcher, kept in the order they joined. Leaving is O(1): the
// member's slot is emptied, and the next read closes the gaps in one stable pass (which a read costs anyway).

#include <cstdint>
#include <vector>

#include "ecs/framework/Matcher.hpp"

namespace ecs {

class Entity;
class Group;
class IComponent;

enum class GroupEvent { Added, Removed, AddedOrRemoved };

// Told of a group's changes; collectors and entity indices are observers.
class IGroupObserver {
  public:
    virtual ~IGroupObserver() = default;
    virtual void OnEntityAdded(Group&, Entity&, int /*index*/, IComponent* /*component*/) {}
    virtual void OnEntityRemoved(Group&, Entity&, int /*index*/, IComponent* /*component*/) {}
    virtual void OnEntityUpdated(Group&, Entity&, int /*index*/, IComponent* /*previous*/,
                                 IComponent* /*next*/) {}
};

class Group {
  public:
    explicit Group(Matcher matcher) : _matcher(std::move(matcher)) {}
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    const Matcher& matcher() const { return _matcher; }
    int count() const { return int(_entities.size()) - _gaps; }
    bool ContainsEntity(const Entity& entity) const;
    // Walk it only while the group cannot change; otherwise take a copy with GetEntities.
    const std::vector<Entity*>& entities() const {
        if (_gaps) CloseGaps();
        return _entities;
    }

    // Clears the caller's buffer and fills it, so the caller may change components while walking it.
    template <class TEntity>
    std::vector<TEntity*>& GetEntities(std::vector<TEntity*>& buffer) const {
        buffer.clear();
        for (auto* e : entities())
            buffer.push_back(static_cast<TEntity*>(e));
        return buffer;
    }
    // Nothing, the one member, or an error when there are more.
    Entity* GetSingleEntity() const;

    void AddObserver(IGroupObserver* observer, GroupEvent event);
    // Updates (a member's slot replaced while it still matches) come after its removed and added reports.
    void AddUpdatedObserver(IGroupObserver* observer) { _onUpdated.push_back(observer); }
    void RemoveObserver(IGroupObserver* observer);

    // Membership changes, split so that the context can update every group before telling anyone.
    enum class Change : std::uint8_t { None, Added, Removed };
    Change HandleEntitySilently(Entity& entity);
    void Dispatch(Change change, Entity& entity, int index, IComponent* component);
    void UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* next);

  private:
    bool AddSilently(Entity& entity);
    bool RemoveSilently(Entity& entity);
    void CloseGaps() const;

    Matcher _matcher;
    // Members in joining order, with null gaps where members left since the last read.
    mutable std::vector<Entity*> _entities;
    mutable int _gaps = 0;
    mutable std::vector<int> _slot;  // by entity id: position in _entities, or -1
    std::vector<IGroupObserver*> _onAdded;
    std::vector<IGroupObserver*> _onRemoved;
    std::vector<IGroupObserver*> _onUpdated;
};

}  // namespace ecs
