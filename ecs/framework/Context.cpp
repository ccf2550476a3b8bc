/*
 * Keeps track of which entities are alive, which wait for reuse and which are destroyed but still
 * held by an owner. Entity ids index the position tables and the component slots, so an entity is
 * found and removed without a search. A component change first updates the groups that watch it
 * and is then dispatched to their listeners. Reserve makes objects ahead and passes the size on to
 * groups, indices and hooks.
 */
#include "ecs/framework/Context.hpp"

#include <algorithm>

#include "ecs/framework/Errors.hpp"

namespace ecs {

// The per-component tables get their full size here and are indexed directly later. The 16 group
// slots match the initial _groupShift of 60, which leaves four hash bits.
Context::Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory factory)
    : _totalComponents(totalComponents),
      _startCreationIndex(startCreationIndex),
      _creationIndex(startCreationIndex),
      _info(std::move(info)),
      _factory(std::move(factory)),
      _groupTable(16),
      _groupsForIndex(std::size_t(totalComponents)),
      _gatherOnReplace(std::size_t(totalComponents)),
      _componentPools(std::size_t(totalComponents)),
      _arenas(std::size_t(totalComponents)),
      _componentsReserved(std::size_t(totalComponents)) {
    // Room to take back what a board's worth of entities gives up, so removing a component in play does not
    // grow its pool.
    for (auto& pool : _componentPools)
        pool.reserve(64);
    // Reads _info because info has been moved from; a component index of 128 would have no bit in
    // a mask.
    if (totalComponents > ComponentMask::kMaxComponents)
        throw EcsException("Cannot create context '" + _info.name + "' with " +
                               std::to_string(totalComponents) + " components!",
                           "A context holds at most " + std::to_string(ComponentMask::kMaxComponents) + ".");
}

ReserveHook::ReserveHook(Context& context, std::function<void(std::size_t)> hook)
    : _context(&context), _hook(std::move(hook)) {
    context._reserveHooks.push_back(this);
}

ReserveHook::~ReserveHook() {
    // Null when the context was destroyed first; then there is no list left to leave.
    if (!_context) return;
    auto& hooks = _context->_reserveHooks;
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

Context::~Context() {
    for (auto* hook : _reserveHooks)
        hook->_context = nullptr;
    // Indices and groups release their entities; then the entity objects and pools go.
    _entityIndices.clear();
    _groups.clear();
    _allEntityObjects.clear();
    // The instances live in the arenas, which go with the context.
    for (auto* c : _slotTable.slots)
        if (c && !c->isSharedInstance()) c->~IComponent();
    for (auto& pool : _componentPools)
        for (auto* c : pool)
            c->~IComponent();
}

// An id beyond the table, including a negative one turned into a huge unsigned value, counts as
// not held.
bool Context::HasEntity(const Entity& entity) const {
    auto id = std::size_t(entity.Id());
    return id < _entityPosition.size() && _entityPosition[id] >= 0;
}

Entity* Context::CreateEntityBase() {
    Entity* entity;
    if (!_reusable.empty()) {
        entity = _reusable.back();
        _reusable.pop_back();
        entity->Reactivate(_creationIndex++);
    } else {
        entity = _factory();
        _allEntityObjects.emplace_back(entity);
        // Must come before Initialize, which needs slots for the new id: with room for 256, the
        // 257th object gets id 256 and the table doubles first.
        if (_allEntityObjects.size() > _slotTable.capacity) GrowSlotTable();
        entity->Initialize(this, int(_allEntityObjects.size()) - 1, _creationIndex++, _totalComponents);
        _entityPosition.push_back(-1);
        _retainedPosition.push_back(-1);
    }
    _entityPosition[std::size_t(entity->Id())] = int(_entities.size());
    _entities.push_back(entity);
    entity->RetainUnchecked();  // a fresh or fully released entity has no owners
    return entity;
}

bool Context::Reserve(std::size_t entities) {
    if (entities <= _reservedEntities) return false;
    // Set before the groups are sized, because MembersAtMost starts from it.
    _reservedEntities = entities;
    while (_allEntityObjects.size() < entities) {
        Entity* entity = _factory();
        _allEntityObjects.emplace_back(entity);
        if (_allEntityObjects.size() > _slotTable.capacity) GrowSlotTable();
        entity->Prepare(this, int(_allEntityObjects.size()) - 1, _totalComponents);
        _entityPosition.push_back(-1);
        _retainedPosition.push_back(-1);
        // Waiting entities are taken from the back: after Reserve(4) on an empty, unused context
        // the first one created has id 3.
        _reusable.push_back(entity);
    }
    _entities.reserve(entities);
    _reusable.reserve(entities);
    _retained.reserve(entities);
    for (auto& [matcher, group] : _groups)
        group->Reserve(MembersAtMost(matcher), entities);
    for (auto& index : _entityIndices)
        index->Reserve(entities);
    for (auto* hook : _reserveHooks)
        hook->_hook(entities);
    ++_reserveGrowths;
    return true;
}

// A zero count means nothing was reserved and sets no bound: with 200 entities reserved and all-of
// components reserved at 50 and 0, the result is 50.
std::size_t Context::MembersAtMost(const Matcher& matcher) const {
    std::size_t most = _reservedEntities;
    matcher.allOf().ForEach([&](int index) {
        if (const std::size_t made = _componentsReserved[std::size_t(index)]) most = std::min(most, made);
    });
    return most;
}

void Context::DestroyEntity(Entity& entity) {
    auto id = std::size_t(entity.Id());
    int position = _entityPosition[id];
    if (position < 0)
        throw EcsException("Cannot destroy " + entity.ToString() + "!",
                           "It does not belong to " + ToString());
    // The last live entity fills the gap, so nothing shifts, but _entities does not stay in
    // creation order. The -1 is written last because the entity may itself be the last one, whose
    // position was just rewritten.
    Entity* last = _entities.back();
    _entities[std::size_t(position)] = last;
    _entityPosition[std::size_t(last->Id())] = position;
    _entities.pop_back();
    _entityPosition[id] = -1;

    // The entity has already left the live list, so HasEntity answers false during the teardown.
    entity.InternalDestroy();
    // A count of 1 is the context's own hold from CreateEntityBase. Writing 0 drops it without
    // going through a release, so the entity enters _reusable once.
    if (entity.RetainCount() == 1) {
        _reusable.push_back(&entity);
        entity._retainCount = 0;
    } else {
        // Other owners remain: the entity is listed before the context lets go, so that
        // OnEntityReleased can take it off the list again.
        _retainedPosition[id] = int(_retained.size());
        _retained.push_back(&entity);
        entity.ReleaseUnchecked();
    }
}

void Context::OnEntityReleased(Entity& entity) {
    if (entity.IsEnabled()) {
        throw EcsException("Cannot release " + entity.ToString() + "!",
                           "An entity can only be released after it was destroyed.");
    }
    // A position of -1 means the entity was not waiting in _retained. The reference is reset last,
    // since the entity may itself be the last element.
    int& position = _retainedPosition[std::size_t(entity.Id())];
    if (position >= 0) {
        Entity* last = _retained.back();
        _retained[std::size_t(position)] = last;
        _retainedPosition[std::size_t(last->Id())] = position;
        _retained.pop_back();
        position = -1;
    }
    _reusable.push_back(&entity);
}

// Rebuilds the gather lists of every component the matcher names from all groups of that
// component, so collectors that have left drop out and group order is kept. Observed bits are
// added but not taken back here.
void Context::GroupListenersChanged(const Group& group) {
    if (group._observed) _observedIndices |= group.matcher().indices();
    group.matcher().indices().ForEach([&](int index) {
        auto& gathers = _gatherOnReplace[std::size_t(index)];
        gathers.clear();
        for (Group* g : _groupsForIndex[std::size_t(index)])
            for (Collector* c : g->_updateCollectors)
                gathers.push_back({g, c});
    });
}

bool Context::HoldsEntity(const void* owner, const Entity& entity) const {
    if (owner == this) return HasEntity(entity);
    for (const auto& [matcher, group] : _groups)
        if (group->Holds(owner, entity)) return true;
    for (const auto& index : _entityIndices)
        if (index->Holds(owner, entity)) return true;
    return false;
}

void Context::DestroyAllEntities() {
    // Reads the back anew each round, so entities that listeners create during the teardown are
    // destroyed too.
    while (!_entities.empty())
        _entities.back()->Destroy();
}

// Creation indices start over, while entity objects, their ids, groups and entity indices stay.
void Context::Reset() {
    DestroyAllEntities();
    _creationIndex = _startCreationIndex;
}

Group& Context::CreateGroup(Matcher matcher, std::uint64_t hash) {
    matcher.indices().ForEach([&](int index) {
        if (index >= _totalComponents)
            throw EcsException("Cannot get a group of " + matcher.ToString() + " from '" + ToString() + "'!",
                               "The context has " + std::to_string(_totalComponents) + " components.");
    });
    auto group = std::make_unique<Group>(matcher);
    group->ReportListenersTo(this);
    group->ReserveIds(_slotTable.capacity);
    if (_reservedEntities) group->Reserve(MembersAtMost(matcher), _reservedEntities);
    for (auto* e : _entities)
        group->HandleEntitySilently(*e);
    Group* raw = group.get();
    _groups.emplace_back(matcher, std::move(group));
    // At least half the slots stay free, so every probe ends. The ninth group doubles 16 slots to
    // 32 and the shift drops from 60 to 59, taking five hash bits; older groups are placed again
    // because their home slots may differ.
    if (_groups.size() * 2 > _groupTable.size()) {
        std::vector<GroupSlot> larger(_groupTable.size() * 2);
        larger.swap(_groupTable);
        --_groupShift;
        for (const auto& [m, g] : _groups)
            if (g.get() != raw) PlaceGroup(m.Hash(), g.get());
    }
    PlaceGroup(hash, raw);
    matcher.indices().ForEach([&](int index) { _groupsForIndex[std::size_t(index)].push_back(raw); });
    return *raw;
}

void Context::GrowSlotTable() {
    // Whole blocks of ids at a time, and every group and collector made ready for them at once: a world
    // allocates only when it holds more entities than ever before, in steps of doubling.
    const std::size_t capacity = std::max<std::size_t>(256, _slotTable.capacity * 2);
    // A slot sits at index * capacity + id, so a new capacity moves the slots: component 2 of
    // entity 5 goes from 517 to 1029 when 256 becomes 512.
    std::vector<IComponent*> slots(std::size_t(_totalComponents) * capacity, nullptr);
    for (std::size_t index = 0; index < std::size_t(_totalComponents); ++index)
        for (std::size_t id = 0; id < _slotTable.capacity; ++id)
            slots[index * capacity + id] = _slotTable.slots[index * _slotTable.capacity + id];
    _slotTable.slots.swap(slots);
    _slotTable.capacity = capacity;
    // The old array is freed on return, so entities must look up their slots again.
    for (auto& entity : _allEntityObjects)
        if (entity->Id() >= 0) entity->FindSlots(_slotTable);  // the one being made is placed after this
    for (auto& [matcher, group] : _groups)
        group->ReserveIds(capacity);
}

// Linear probing with wrap-around; the mask needs a power-of-two size. Equal matchers are not
// checked for, as GetGroup has already searched.
void Context::PlaceGroup(std::uint64_t hash, Group* group) {
    const std::size_t mask = _groupTable.size() - 1;
    std::size_t at = GroupHome(hash);
    while (_groupTable[at].group)
        at = (at + 1) & mask;
    _groupTable[at] = {hash, group};
}

std::unique_ptr<Collector> Context::CreateCollector(const Matcher& matcher, GroupEvent event) {
    return std::make_unique<Collector>(
        std::vector<std::pair<Group*, GroupEvent>>{{&GetGroup(matcher), event}});
}

std::unique_ptr<Collector> Context::CreateCollector(std::vector<std::pair<Matcher, GroupEvent>> triggers) {
    std::vector<std::pair<Group*, GroupEvent>> groups;
    // Groups are held by unique_ptr, so these pointers stay valid when a later GetGroup makes
    // _groups grow.
    for (auto& [matcher, event] : triggers)
        groups.emplace_back(&GetGroup(matcher), event);
    return std::make_unique<Collector>(std::move(groups));
}

// Takes ownership of the index; a duplicate name throws and leaves the list as it was.
void Context::AddEntityIndex(std::unique_ptr<IEntityIndex> index) {
    for (auto& existing : _entityIndices) {
        if (existing->name() == index->name()) {
            throw EcsException(
                "Cannot add EntityIndex '" + index->name() + "' to context '" + ToString() + "'!",
                "An EntityIndex with this name has already been added.");
        }
    }
    _entityIndices.push_back(std::move(index));
}

IEntityIndex& Context::GetEntityIndex(const std::string& name) const {
    for (auto& index : _entityIndices)
        if (index->name() == name) return *index;
    throw EcsException("Cannot get EntityIndex '" + name + "' from context '" + ToString() + "'!",
                       "No EntityIndex with this name has been added.");
}

void Context::OnComponentAddedOrRemovedInMany(Entity& entity, int index, IComponent* component) {
    auto& groups = _groupsForIndex[std::size_t(index)];
    const std::size_t depth = std::size_t(_changeDepth);
    // A change made by a listener during the outermost dispatch runs at depth 1 and fills buffer
    // 1, leaving the list in buffer 0 intact.
    if (_changeBuffers.size() <= depth) _changeBuffers.emplace_back();
    _changeBuffers[depth].clear();
    for (auto* group : groups)
        _changeBuffers[depth].push_back(group->HandleEntitySilently(entity));
    ++_changeDepth;
    // Restores the depth even when a listener throws.
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{_changeDepth};
    // Fixed up front: a group created by a listener is appended past n and was already filled from
    // the live entities.
    const std::size_t n = _changeBuffers[depth].size();
    for (std::size_t i = 0; i < n; ++i) {
        // Indexed afresh and copied, since a nested change may grow _changeBuffers and move its
        // buffers.
        auto change = _changeBuffers[depth][i];
        if (change != Group::Change::None) groups[i]->Dispatch(change, entity, index, component);
    }
}

}  // namespace ecs
