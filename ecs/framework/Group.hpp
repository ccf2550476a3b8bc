#pragma once
// The entities that currently match one matcher, kept in the order they joined. Leaving is O(1): the
// member's slot is emptied, and the next read closes the gaps in one stable pass (which a read costs anyway).
// Membership changes and reports are inline: one component change is one call into the framework.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ecs/framework/Collector.hpp"
#include "ecs/framework/Entity.hpp"
#include "ecs/framework/GroupObserver.hpp"
#include "ecs/framework/Matcher.hpp"

namespace ecs {

class Context;

class Group {
  public:
    explicit Group(Matcher matcher) : _matcher(std::move(matcher)) {}
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    const Matcher& matcher() const { return _matcher; }
    int count() const { return int(_entities.size()) - _gaps; }
    bool ContainsEntity(const Entity& entity) const {
        const auto id = std::size_t(entity.Id());
        return id < _slot.size() && _slot[id] >= 0;
    }
    // Walk it only while the group cannot change; otherwise take a copy with GetEntities.
    const std::vector<Entity*>& entities() const {
        if (_gaps) CloseGaps();
        return _entities;
    }

    // Clears the caller's buffer and fills it, so the caller may change components while walking it.
    template <class TEntity>
    std::vector<TEntity*>& GetEntities(std::vector<TEntity*>& buffer) const {
        const auto& members = entities();
        buffer.resize(members.size());
        for (std::size_t i = 0; i < members.size(); ++i)
            buffer[i] = static_cast<TEntity*>(members[i]);
        return buffer;
    }
    // Nothing, the one member, or an error when there are more.
    Entity* GetSingleEntity() const;
    // Whether `owner` is this group or one of its collectors and keeps `entity`.
    bool Holds(const void* owner, const Entity& entity) const;

    void AddObserver(IGroupObserver* observer, GroupEvent event);
    // Updates (a member's slot replaced while it still matches) come after its removed and added reports.
    void AddUpdatedObserver(IGroupObserver* observer);
    void RemoveObserver(IGroupObserver* observer);
    // Collectors are told in the same order as observers, but called directly.
    void AddCollector(Collector* collector, GroupEvent event);
    void RemoveCollector(Collector* collector);

    // The context that made this group hears of every change of its listeners (it keeps, per component,
    // who gathers a replacement).
    void ReportListenersTo(Context* context) { _context = context; }

    // Room for ids below `capacity` here and in the collectors told, so that new entities up to it cost
    // nothing.
    void ReserveIds(std::size_t capacity);
    // Room for `members` at once here (with the gaps that leaving members leave until the list closes
    // them), and for `collected` in the collectors told, so that joining allocates nothing up to that many.
    void Reserve(std::size_t members, std::size_t collected);

    // Membership changes, split so that the context can update every group before telling anyone.
    enum class Change : std::uint8_t { None, Added, Removed };
    Change HandleEntitySilently(Entity& entity) {
        if (_matcher.Matches(entity.GetComponentMask()))
            return AddSilently(entity) ? Change::Added : Change::None;
        return RemoveSilently(entity) ? Change::Removed : Change::None;
    }
    // For an entity that cannot join (being destroyed): leaves when a member that no longer matches.
    bool LeavesSilently(Entity& entity) {
        return ContainsEntity(entity) && !_matcher.Matches(entity.GetComponentMask()) &&
               RemoveSilently(entity);
    }
    void Dispatch(Change change, Entity& entity, int index, IComponent* component) {
        if (change == Change::Added) {
            TellAdded(entity, index, component);
        } else if (change == Change::Removed) {
            TellRemoved(entity, index, component);
            entity.ReleaseUnchecked();
        }
    }
    // A slot of `entity` was replaced: a member is reported removed, added, then updated.
    [[gnu::always_inline]] void UpdateEntity(Entity& entity, int index, IComponent* previous,
                                             IComponent* next) {
        if (!_listened || !ContainsEntity(entity)) return;
        if (_observed) {
            TellReplaced(entity, index, previous, next);
            return;
        }
        // Collectors only: each gathers the entity once, whatever the event, and none changes the list.
        Collector* const* collectors = _updateCollectors.data();
        const std::size_t n = _updateCollectors.size();
        for (std::size_t i = 0; i < n; ++i)
            collectors[i]->Collect(entity);
    }

  private:
    friend class Context;
    // Exactly one of the two is set.
    struct Listener {
        IGroupObserver* observer;
        Collector* collector;
    };

    bool AddSilently(Entity& entity) {
        if (!entity.IsEnabled() || ContainsEntity(entity)) return false;
        const auto id = std::size_t(entity.Id());
        if (id >= _slot.size()) GrowSlots(id);
        // A full list closes its gaps instead of growing when a quarter of it is gaps: O(1) amortised, and
        // the list stays within a small multiple of the members, so steady churn allocates nothing.
        if (_entities.size() == _entities.capacity() && _gaps && _gaps * 4 >= int(_entities.size()))
            CloseGaps();
        _slot[id] = int(_entities.size());
        _entities.push_back(&entity);
        entity.RetainUnchecked();  // the slot table holds each member once
        return true;
    }
    bool RemoveSilently(Entity& entity) {
        if (!ContainsEntity(entity)) return false;
        int& slot = _slot[std::size_t(entity.Id())];
        if (std::size_t(slot) + 1 == _entities.size()) {
            _entities.pop_back();
        } else {
            _entities[std::size_t(slot)] = nullptr;
            ++_gaps;
        }
        slot = -1;
        return true;
    }
    // Lists are read afresh on every step: a listener may add or remove listeners while it is told.
    void TellAdded(Entity& entity, int index, IComponent* component) {
        for (std::size_t i = 0; i < _onAdded.size(); ++i) {
            const Listener l = _onAdded[i];
            if (l.collector)
                l.collector->Collect(entity);
            else
                l.observer->OnEntityAdded(*this, entity, index, component);
        }
    }
    void TellRemoved(Entity& entity, int index, IComponent* component) {
        for (std::size_t i = 0; i < _onRemoved.size(); ++i) {
            const Listener l = _onRemoved[i];
            if (l.collector)
                l.collector->Collect(entity);
            else
                l.observer->OnEntityRemoved(*this, entity, index, component);
        }
    }
    void Add(Listener listener, GroupEvent event);
    void Remove(const void* listener);
    void ListenersChanged();
    [[gnu::noinline]] void TellReplaced(Entity& entity, int index, IComponent* previous, IComponent* next);
    void GrowSlots(std::size_t id);
    void CloseGaps() const;

    Matcher _matcher;
    // Members in joining order, with null gaps where members left since the last read.
    mutable std::vector<Entity*> _entities;
    mutable int _gaps = 0;
    mutable std::vector<int> _slot;  // by entity id: position in _entities, or -1
    std::vector<Listener> _onAdded;
    std::vector<Listener> _onRemoved;
    std::vector<IGroupObserver*> _onUpdated;
    bool _listened = false;  // anyone in the three lists: replacements of members are reported
    bool _observed = false;  // an observer among them
    std::vector<Collector*> _updateCollectors;  // without observers: the collectors of both lists, each once
    Context* _context = nullptr;
};

}  // namespace ecs
