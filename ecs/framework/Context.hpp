#pragma once
// A context: creates and reuses entities, owns component pools, groups and entity indices.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ecs/framework/Collector.hpp"
#include "ecs/framework/Entity.hpp"
#include "ecs/framework/EntityIndex.hpp"
#include "ecs/framework/Group.hpp"
#include "ecs/framework/Matcher.hpp"

namespace ecs {

struct ContextInfo {
    std::string name;
    std::vector<std::string> componentNames;
    std::vector<const std::type_info*> componentTypes;
};

class Context {
  public:
    using EntityFactory = std::function<Entity*()>;

    Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory factory);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int totalComponents() const { return _totalComponents; }
    const ContextInfo& contextInfo() const { return _info; }
    const std::string& ComponentName(int index) const { return _info.componentNames[std::size_t(index)]; }
    std::string ToString() const { return _info.name; }

    Entity* CreateEntityBase();
    void DestroyAllEntities();
    void Reset();
    int count() const { return int(_entities.size()); }
    int reusableEntitiesCount() const { return int(_reusable.size()); }
    int retainedEntitiesCount() const { return int(_retained.size()); }
    bool HasEntity(const Entity& entity) const;

    // The one group for an equal matcher, created and filled on first request.
    Group& GetGroup(const Matcher& matcher) {
        const std::uint64_t hash = matcher.Hash();
        const std::size_t mask = _groupTable.size() - 1;  // never empty: sized at construction
        for (std::size_t at = GroupHome(hash); _groupTable[at].group; at = (at + 1) & mask)
            if (_groupTable[at].hash == hash && _groupTable[at].group->matcher() == matcher)
                return *_groupTable[at].group;
        // A copy, so that the matcher a caller builds in the call need not leave registers on the way.
        return CreateGroup(Matcher(matcher), hash);
    }
    std::unique_ptr<Collector> CreateCollector(const Matcher& matcher, GroupEvent event = GroupEvent::Added);
    std::unique_ptr<Collector> CreateCollector(std::vector<std::pair<Matcher, GroupEvent>> triggers);

    void AddEntityIndex(std::unique_ptr<IEntityIndex> index);
    IEntityIndex& GetEntityIndex(const std::string& name) const;

    std::vector<IComponent*>& ComponentPool(int index) { return _componentPools[std::size_t(index)]; }

  private:
    friend class Entity;
    friend class Group;
    // Every group of the index is updated before anyone hears of it; an observer may change components in
    // turn, so each change keeps its own list of what happened to which group.
    void OnComponentAddedOrRemoved(Entity& entity, int index, IComponent* component) {
        auto& groups = _groupsForIndex[std::size_t(index)];
        const std::size_t n = groups.size();
        if (n == 0) return;
        if (n > kChangesOnStack) {
            OnComponentAddedOrRemovedInMany(entity, index, component);
            return;
        }
        Group::Change changes[kChangesOnStack];
        for (std::size_t i = 0; i < n; ++i)
            changes[i] = groups[i]->HandleEntitySilently(entity);
        for (std::size_t i = 0; i < n; ++i)
            if (changes[i] != Group::Change::None) groups[i]->Dispatch(changes[i], entity, index, component);
    }
    [[gnu::always_inline]] void OnComponentReplaced(Entity& entity, int index, IComponent* previous,
                                                    IComponent* next) {
        auto& groups = _groupsForIndex[std::size_t(index)];
        for (std::size_t i = 0; i < groups.size(); ++i)
            groups[i]->UpdateEntity(entity, index, previous, next);
    }
    // A replacement of a component no group observer hears of: only collectors gather it.
    void GatherReplaced(Entity& entity, int index) {
        const auto& gathers = _gatherOnReplace[std::size_t(index)];
        const Gather* g = gathers.data();
        for (const Gather* end = g + gathers.size(); g != end; ++g)
            if (g->group->ContainsEntity(entity)) g->collector->Collect(entity);
    }
    void GroupListenersChanged(const Group& group);
    void OnComponentAddedOrRemovedInMany(Entity& entity, int index, IComponent* component);
    Group& CreateGroup(Matcher matcher, std::uint64_t hash);
    void PlaceGroup(std::uint64_t hash, Group* group);
    void GrowSlotTable();
    // The top bits: the matcher hash mixes every component bit into them.
    std::size_t GroupHome(std::uint64_t hash) const { return std::size_t(hash >> _groupShift); }
    void OnEntityReleased(Entity& entity);
    bool HoldsEntity(const void* owner, const Entity& entity) const;
    void DestroyEntity(Entity& entity);

    int _totalComponents;
    int _startCreationIndex;
    int _creationIndex;
    ContextInfo _info;
    EntityFactory _factory;

    std::vector<std::unique_ptr<Entity>> _allEntityObjects;  // owns every entity object ever made
    std::vector<Entity*> _entities;                          // live ones
    std::vector<int> _entityPosition;                        // by id: position in _entities or -1
    std::vector<Entity*> _reusable;
    std::vector<Entity*> _retained;      // destroyed but still retained by an owner
    std::vector<int> _retainedPosition;  // by id: position in _retained or -1

    std::vector<std::pair<Matcher, std::unique_ptr<Group>>> _groups;  // in creation order
    struct GroupSlot {
        std::uint64_t hash = 0;
        Group* group = nullptr;  // null: free
    };
    std::vector<GroupSlot> _groupTable;  // open addressing by matcher hash, at most half full
    int _groupShift = 60;                // 64 - log2 of the table's size
    std::vector<std::vector<Group*>> _groupsForIndex;
    ComponentMask _sharedInSlots;    // components a flag's shared instance has been in a slot of
    ComponentMask _observedIndices;  // components a group observer (an index, a log) hears of, once heard
    // By component: the collectors of its groups (after each group's removed-report ones, in group order),
    // each with the group an entity must be in to be gathered.
    struct Gather {
        Group* group;
        Collector* collector;
    };
    std::vector<std::vector<Gather>> _gatherOnReplace;
    std::vector<std::vector<IComponent*>> _componentPools;
    std::vector<ComponentArena> _arenas;
    SlotTable _slotTable;
    std::vector<std::unique_ptr<IEntityIndex>> _entityIndices;

    // Changes of components that more groups watch than fit on the stack, one buffer per nesting level.
    static constexpr std::size_t kChangesOnStack = 64;
    std::vector<std::vector<Group::Change>> _changeBuffers;
    int _changeDepth = 0;
};

// The typed face of a context: entities come back as the context's own entity type.
template <class TEntity>
class TypedContext : public Context {
  public:
    TypedContext(int totalComponents, int startCreationIndex, ContextInfo info)
        : Context(totalComponents, startCreationIndex, std::move(info), [] { return new TEntity(); }) {}

    TEntity* CreateEntity() { return static_cast<TEntity*>(CreateEntityBase()); }
};

inline bool Entity::ReplacementObserved(int index) const {
    return _context->_observedIndices.Has(index);
}

}  // namespace ecs
