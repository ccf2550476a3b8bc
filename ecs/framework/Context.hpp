#pragma once
// A context: creates and reuses entities, owns component pools, groups and entity indices.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ecs/framework/Collector.hpp"
#include "ecs/framework/Entity.hpp"
#include "ecs/framework/EntityIndex.hpp"
#include "ecs/framework/Group.hpp"
#include "ecs/framework/Matcher.hpp"
#include "ecs/framework/ReserveHook.hpp"

namespace ecs {

// Room that components made ahead get in their text, lists and listener lists, so that the usual values
// fit (a combo's colours grow a list with every step).
inline constexpr std::size_t kReservedText = 32;
inline constexpr std::size_t kReservedList = 32;
inline constexpr std::size_t kReservedListeners = 4;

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
    // Instances of a component made so far, in its pool or in use.
    std::size_t ComponentsMade(int index) const { return _arenas[std::size_t(index)].made(); }

    // Room for `entities` alive at once, made ahead so that creating, changing and destroying up to that
    // many allocates nothing: entity objects (waiting in the reusable list; they take a creation index only
    // when created, so creation order is what it would have been), the id tables of groups and collectors,
    // and room in group member lists and collected lists. True when anything had to grow.
    bool Reserve(std::size_t entities);
    // Up to `count` instances of component `index` made ahead into its pool, each readied by `prepare`
    // (room in its text and lists), and room in the pool to take back every instance. True when any grew.
    // Made before the entities' room, they bound the room of the groups that need them.
    template <class T, class Prepare>
    bool ReserveComponents(int index, std::size_t count, Prepare&& prepare) {
        auto& reserved = _componentsReserved[std::size_t(index)];
        if (reserved >= count) return false;
        reserved = count;
        auto& pool = _componentPools[std::size_t(index)];
        auto& arena = _arenas[std::size_t(index)];
        pool.reserve(std::max(count, arena.made()));
        // Those made before get the same room: in the pool, and in use (their slots).
        for (IComponent* c : pool)
            prepare(*static_cast<T*>(c));
        for (std::size_t id = 0; id < _allEntityObjects.size(); ++id)
            if (IComponent* c = _slotTable.slots[std::size_t(index) * _slotTable.capacity + id];
                c && !c->isSharedInstance())
                prepare(*static_cast<T*>(c));
        while (arena.made() < count) {
            static_assert(alignof(T) <= alignof(std::max_align_t));
            T* component = new (arena.Allocate(sizeof(T), alignof(T))) T();
            prepare(*component);
            pool.push_back(component);
        }
        ++_reserveGrowths;
        return true;
    }
    // How many Reserve and ReserveComponents calls had to grow something.
    long reserveGrowths() const { return _reserveGrowths; }
    std::size_t reservedEntities() const { return _reservedEntities; }

  private:
    // Members a group of `matcher` can have at once within the reserve: each carries an instance of every
    // all-of component, so no more than the fewest made ahead of one (a flag's shared instance bounds
    // nothing). Its collectors keep room for every entity: they hold those that left it too.
    std::size_t MembersAtMost(const Matcher& matcher) const;

    friend class Entity;
    friend class Group;
    friend class ReserveHook;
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
    // The same for an entity being destroyed: it can only leave groups, so only its own groups are matched.
    void OnComponentRemovedFromDying(Entity& entity, int index, IComponent* component) {
        auto& groups = _groupsForIndex[std::size_t(index)];
        const std::size_t n = groups.size();
        if (n > kChangesOnStack) {
            OnComponentAddedOrRemovedInMany(entity, index, component);
            return;
        }
        Group* leaving[kChangesOnStack];
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (groups[i]->LeavesSilently(entity)) leaving[count++] = groups[i];
        for (std::size_t i = 0; i < count; ++i)
            leaving[i]->Dispatch(Group::Change::Removed, entity, index, component);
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

    std::size_t _reservedEntities = 0;
    std::vector<std::size_t> _componentsReserved;  // by component index
    long _reserveGrowths = 0;
    std::vector<ReserveHook*> _reserveHooks;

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
