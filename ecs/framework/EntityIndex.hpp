#pragma once
// Entity indices: look entities up by a key read from their components.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ecs/framework/Entity.hpp"
#include "ecs/framework/Errors.hpp"
#include "ecs/framework/Group.hpp"

namespace ecs {

class IEntityIndex {
  public:
    virtual ~IEntityIndex() = default;
    virtual const std::string& name() const = 0;
};

// One entity per key. The key function gets the component that caused the change (or nullptr), so an
// entity leaving the index can be removed under the key it had.
template <class TEntity, class TKey, class Less = std::less<TKey>>
class PrimaryEntityIndex final : public IEntityIndex, public IGroupObserver {
  public:
    using KeyFunction = std::function<TKey(TEntity*, IComponent*)>;

    PrimaryEntityIndex(std::string name, Group& group, KeyFunction getKey)
        : _name(std::move(name)), _group(group), _getKey(std::move(getKey)) {
        _group.AddObserver(this, GroupEvent::AddedOrRemoved);
        for (auto* e : _group.entities())
            Add(static_cast<TEntity*>(e), _getKey(static_cast<TEntity*>(e), nullptr));
    }
    ~PrimaryEntityIndex() override {
        _group.RemoveObserver(this);
        for (auto& [key, entity] : _entries)
            entity->Release(this);
    }

    const std::string& name() const override { return _name; }
    int count() const { return int(_entries.size()); }

    TEntity* GetEntity(const TKey& key) const {
        auto it = Find(key);
        return it != _entries.end() && !Less{}(key, it->first) ? it->second : nullptr;
    }

    void OnEntityAdded(Group&, Entity& entity, int, IComponent* component) override {
        auto* e = static_cast<TEntity*>(&entity);
        Add(e, _getKey(e, component));
    }
    void OnEntityRemoved(Group&, Entity& entity, int, IComponent* component) override {
        auto* e = static_cast<TEntity*>(&entity);
        auto key = _getKey(e, component);
        auto it = Find(key);
        if (it == _entries.end() || Less{}(key, it->first) || it->second != e) return;
        _entries.erase(it);
        e->Release(this);
    }

  private:
    using Entry = std::pair<TKey, TEntity*>;
    // A sorted flat list: no allocation once its capacity has grown to the board's size.
    typename std::vector<Entry>::const_iterator Find(const TKey& key) const {
        return std::lower_bound(_entries.begin(), _entries.end(), key,
                                [](const Entry& entry, const TKey& k) { return Less{}(entry.first, k); });
    }
    void Add(TEntity* entity, const TKey& key) {
        auto it = Find(key);
        if (it != _entries.end() && !Less{}(key, it->first)) {
            throw EcsException("Entity for key already exists in index '" + _name + "'!",
                               "Only one entity for a primary key is allowed.");
        }
        _entries.insert(it, Entry{key, entity});
        entity->Retain(this);
    }

    std::string _name;
    Group& _group;
    KeyFunction _getKey;
    std::vector<Entry> _entries;
};

}  // namespace ecs
