#include "ecs/framework/Group.hpp"

#include <algorithm>

#include "ecs/framework/Entity.hpp"
#include "ecs/framework/Errors.hpp"

namespace ecs {

Group::~Group() {
    for (auto* e : _entities)
        if (e) e->Release(this);
}

bool Group::ContainsEntity(const Entity& entity) const {
    auto id = std::size_t(entity.Id());
    return id < _slot.size() && _slot[id] >= 0;
}

void Group::CloseGaps() const {
    std::size_t kept = 0;
    for (Entity* e : _entities) {
        if (!e) continue;
        _slot[std::size_t(e->Id())] = int(kept);
        _entities[kept++] = e;
    }
    _entities.resize(kept);
    _gaps = 0;
}

Entity* Group::GetSingleEntity() const {
    if (_entities.empty()) return nullptr;
    if (_entities.size() > 1) {
        throw EcsException("Cannot get the single entity from " + _matcher.ToString() + "!\nGroup contains " +
                               std::to_string(_entities.size()) + " entities.",
                           "Make sure only one entity matches the group.");
    }
    return _entities.front();
}

void Group::AddObserver(IGroupObserver* observer, GroupEvent event) {
    if (event != GroupEvent::Removed) _onAdded.push_back(observer);
    if (event != GroupEvent::Added) _onRemoved.push_back(observer);
}

void Group::RemoveObserver(IGroupObserver* observer) {
    for (auto* list : {&_onAdded, &_onRemoved, &_onUpdated})
        list->erase(std::remove(list->begin(), list->end(), observer), list->end());
}

bool Group::AddSilently(Entity& entity) {
    if (!entity.IsEnabled() || ContainsEntity(entity)) return false;
    auto id = std::size_t(entity.Id());
    if (id >= _slot.size()) _slot.resize(std::max(id + 1, _slot.size() * 2), -1);
    // A full list closes its gaps instead of growing when a quarter of it is gaps: O(1) amortised, and the
    // list stays within a small multiple of the members, so steady churn allocates nothing.
    if (_entities.size() == _entities.capacity() && _gaps * 4 >= int(_entities.size()) && _gaps) CloseGaps();
    _slot[id] = int(_entities.size());
    _entities.push_back(&entity);
    entity.Retain(this);
    return true;
}

bool Group::RemoveSilently(Entity& entity) {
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

Group::Change Group::HandleEntitySilently(Entity& entity) {
    if (_matcher.Matches(entity)) return AddSilently(entity) ? Change::Added : Change::None;
    return RemoveSilently(entity) ? Change::Removed : Change::None;
}

void Group::Dispatch(Change change, Entity& entity, int index, IComponent* component) {
    if (change == Change::Added) {
        for (std::size_t i = 0; i < _onAdded.size(); ++i)
            _onAdded[i]->OnEntityAdded(*this, entity, index, component);
    } else if (change == Change::Removed) {
        for (std::size_t i = 0; i < _onRemoved.size(); ++i)
            _onRemoved[i]->OnEntityRemoved(*this, entity, index, component);
        entity.Release(this);
    }
}

void Group::UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* next) {
    if (!ContainsEntity(entity)) return;
    for (std::size_t i = 0; i < _onRemoved.size(); ++i)
        _onRemoved[i]->OnEntityRemoved(*this, entity, index, previous);
    for (std::size_t i = 0; i < _onAdded.size(); ++i)
        _onAdded[i]->OnEntityAdded(*this, entity, index, next);
    for (std::size_t i = 0; i < _onUpdated.size(); ++i)
        _onUpdated[i]->OnEntityUpdated(*this, entity, index, previous, next);
}

}  // namespace ecs
