/*
 * Holds the group's slower paths and its listener bookkeeping; the inline code in the class calls
 * in here. The slot table gives each member's position in the member list, so the two must change
 * together. Adding or removing a listener ends in ListenersChanged, which rebuilds the flags and
 * the collector list that UpdateEntity picks its path by.
 */
#include "ecs/framework/Group.hpp"

#include <algorithm>

#include "ecs/framework/Context.hpp"
#include "ecs/framework/Errors.hpp"

namespace ecs {

// Gives back the reference AddSilently took for each member still listed; for an entity that left,
// Dispatch does it.
Group::~Group() {
    for (auto* e : _entities)
        if (e) e->ReleaseUnchecked();
}

// With 64 slots, id 100 gives max(101, 128) = 128. New slots hold -1, which means not a member.
void Group::GrowSlots(std::size_t id) {
    // Doubling: a new entity id grows the table rarely, and never once the world has reached its size.
    _slot.resize(std::max(id + 1, _slot.size() * 2), -1);
}

void Group::ReserveIds(std::size_t capacity) {
    if (_slot.size() < capacity) _slot.resize(capacity, -1);
    for (auto* list : {&_onAdded, &_onRemoved})
        for (const Listener& l : *list)
            if (l.collector) l.collector->ReserveIds(capacity);
}

// For 30 members this reserves 41: once full, at least 11 entries are gaps, and 11 * 4 >= 41 makes
// AddSilently close them rather than grow.
void Group::Reserve(std::size_t members, std::size_t collected) {
    // A full list closes its gaps once a quarter of it is gaps, so a third more than the members never
    // fills up with fewer gaps than that.
    _entities.reserve(members + members / 3 + 1);
    for (auto* list : {&_onAdded, &_onRemoved})
        for (const Listener& l : *list)
            if (l.collector) l.collector->Reserve(collected);
}

void Group::CloseGaps() const {
    std::size_t kept = 0;
    // Writing in place works because kept never passes the entry being read: [A, null, B] becomes
    // [A, B], and B's slot goes from 2 to 1.
    for (Entity* e : _entities) {
        if (!e) continue;
        _slot[std::size_t(e->Id())] = int(kept);
        _entities[kept++] = e;
    }
    _entities.resize(kept);
    _gaps = 0;
}

Entity* Group::GetSingleEntity() const {
    // Going through entities() closes the gaps first, so the size is the true count and the front
    // is not null.
    const auto& members = entities();
    if (members.empty()) return nullptr;
    if (members.size() > 1) {
        throw EcsException("Cannot get the single entity from " + _matcher.ToString() + "!\nGroup contains " +
                               std::to_string(members.size()) + " entities.",
                           "Make sure only one entity matches the group.");
    }
    return members.front();
}

void Group::TellReplaced(Entity& entity, int index, IComponent* previous, IComponent* next) {
    TellRemoved(entity, index, previous);
    TellAdded(entity, index, next);
    for (std::size_t i = 0; i < _onUpdated.size(); ++i)
        _onUpdated[i]->OnEntityUpdated(*this, entity, index, previous, next);
}

bool Group::Holds(const void* owner, const Entity& entity) const {
    if (owner == this) return ContainsEntity(entity);
    for (const auto* list : {&_onAdded, &_onRemoved})
        for (const Listener& l : *list)
            if (l.collector && l.collector == owner) return l.collector->IsCollected(entity);
    return false;
}

// AddedOrRemoved passes both tests, so such a listener goes into both lists.
void Group::Add(Listener listener, GroupEvent event) {
    if (event != GroupEvent::Removed) _onAdded.push_back(listener);
    if (event != GroupEvent::Added) _onRemoved.push_back(listener);
    ListenersChanged();
}

void Group::AddUpdatedObserver(IGroupObserver* observer) {
    _onUpdated.push_back(observer);
    ListenersChanged();
}

void Group::ListenersChanged() {
    _listened = !_onAdded.empty() || !_onRemoved.empty() || !_onUpdated.empty();
    _observed = !_onUpdated.empty();
    _updateCollectors.clear();
    // Removed reports come first on a replacement, so their collectors do too.
    for (const auto* list : {&_onRemoved, &_onAdded}) {
        for (const Listener& l : *list) {
            if (!l.collector) {
                _observed = true;
            } else if (std::find(_updateCollectors.begin(), _updateCollectors.end(), l.collector) ==
                       _updateCollectors.end()) {
                // A collector in both lists is kept once here, so a replacement calls it once.
                _updateCollectors.push_back(l.collector);
            }
        }
    }
    // The context is null until ReportListenersTo is called.
    if (_context) _context->GroupListenersChanged(*this);
}

// The listener must not be null: each entry leaves one of its two pointers null, so null would
// match them all.
void Group::Remove(const void* listener) {
    auto same = [listener](const Listener& l) {
        return static_cast<const void*>(l.observer) == listener ||
               static_cast<const void*>(l.collector) == listener;
    };
    for (auto* list : {&_onAdded, &_onRemoved})
        list->erase(std::remove_if(list->begin(), list->end(), same), list->end());
    _onUpdated.erase(std::remove(_onUpdated.begin(), _onUpdated.end(), listener), _onUpdated.end());
    ListenersChanged();
}

void Group::AddObserver(IGroupObserver* observer, GroupEvent event) {
    Add({observer, nullptr}, event);
}

void Group::RemoveObserver(IGroupObserver* observer) {
    Remove(observer);
}

void Group::AddCollector(Collector* collector, GroupEvent event) {
    Add({nullptr, collector}, event);
    // A collector joining late missed earlier ReserveIds calls, so it gets the room the slot table
    // has now.
    collector->ReserveIds(_slot.size());
}

void Group::RemoveCollector(Collector* collector) {
    Remove(collector);
}

}  // namespace ecs
