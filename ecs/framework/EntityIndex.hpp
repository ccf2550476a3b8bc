#pragma once
// Entity indices: look entities up by a key read from their components.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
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
    // Whether `owner` is this index and keeps `entity` (the entity does not list the framework's owners).
    virtual bool Holds(const void* owner, const Entity& entity) const = 0;
    // Room for `entities` keys, so that adding up to that many allocates nothing.
    virtual void Reserve(std::size_t entities) = 0;
};

// Hash of a key for PrimaryEntityIndex: the key's bytes a word at a time for plain keys (grid cells,
// pointers, enums), std::hash otherwise. The high half is folded down, as the table takes the low bits.
template <class TKey>
std::size_t HashIndexKey(const TKey& key) {
    if constexpr (std::is_trivially_copyable_v<TKey> && std::has_unique_object_representations_v<TKey>) {
        constexpr std::size_t kWords = (sizeof(TKey) + 7) / 8;
        std::uint64_t words[kWords] = {};
        std::memcpy(words, &key, sizeof(TKey));
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t w : words)
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        return std::size_t(h ^ (h >> 32));
    } else {
        return std::hash<TKey>{}(key);
    }
}

// One entity per key, in an open-addressed table: add, remove and look-up are O(1), and nothing is
// allocated once the table has grown to the board's size. The key function gets the index and instance of
// the component that caused the change (-1 and nullptr when there is none), so an entity leaving the index
// can be removed under the key it had. `Less` only tells keys apart (equal: neither less than the other).
template <class TEntity, class TKey, class Less = std::less<TKey>>
class PrimaryEntityIndex final : public IEntityIndex, public IGroupObserver {
  public:
    // A plain function: it is called on every change of the group, and keys are read from the entity.
    using KeyFunction = TKey (*)(TEntity*, int, IComponent*);

    PrimaryEntityIndex(std::string name, Group& group, KeyFunction getKey)
        : _name(std::move(name)), _group(group), _getKey(getKey) {
        _group.AddObserver(this, GroupEvent::AddedOrRemoved);
        for (auto* e : _group.entities())
            Add(static_cast<TEntity*>(e), _getKey(static_cast<TEntity*>(e), -1, nullptr));
    }
    ~PrimaryEntityIndex() override {
        _group.RemoveObserver(this);
        for (auto& slot : _slots)
            if (slot.entity) slot.entity->ReleaseUnchecked();
    }

    const std::string& name() const override { return _name; }
    int count() const { return int(_count); }
    bool Holds(const void* owner, const Entity& entity) const override {
        if (owner != static_cast<const void*>(this)) return false;
        for (const Slot& slot : _slots)
            if (slot.entity == &entity) return true;
        return false;
    }
    void Reserve(std::size_t entities) override {
        while (entities * 2 > _slots.size())
            Grow();
    }

    TEntity* GetEntity(const TKey& key) const {
        const std::size_t at = Find(key);
        return at != kNone ? _slots[at].entity : nullptr;
    }

    void OnEntityAdded(Group&, Entity& entity, int index, IComponent* component) override {
        auto* e = static_cast<TEntity*>(&entity);
        Add(e, _getKey(e, index, component));
    }
    void OnEntityRemoved(Group&, Entity& entity, int index, IComponent* component) override {
        auto* e = static_cast<TEntity*>(&entity);
        const std::size_t at = Find(_getKey(e, index, component));
        if (at == kNone || _slots[at].entity != e) return;
        Erase(at);
        e->ReleaseUnchecked();
    }

  private:
    struct Slot {
        TKey key{};
        TEntity* entity = nullptr;  // null: free
    };
    static constexpr std::size_t kNone = std::size_t(-1);

    static bool Same(const TKey& a, const TKey& b) { return !Less{}(a, b) && !Less{}(b, a); }
    std::size_t Home(const TKey& key) const { return HashIndexKey(key) & (_slots.size() - 1); }

    std::size_t Find(const TKey& key) const {
        if (_slots.empty()) return kNone;
        for (std::size_t at = Home(key);; at = (at + 1) & (_slots.size() - 1)) {
            if (!_slots[at].entity) return kNone;
            if (Same(_slots[at].key, key)) return at;
        }
    }
    void Add(TEntity* entity, const TKey& key) {
        if (Find(key) != kNone) {
            throw EcsException("Entity for key already exists in index '" + _name + "'!",
                               "Only one entity for a primary key is allowed.");
        }
        // At most half full, so probes stay short.
        if ((_count + 1) * 2 > _slots.size()) Grow();
        Place(Slot{key, entity});
        ++_count;
        entity->RetainUnchecked();  // one key per member of the group
    }
    void Place(Slot slot) {
        std::size_t at = Home(slot.key);
        while (_slots[at].entity)
            at = (at + 1) & (_slots.size() - 1);
        _slots[at] = slot;
    }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(16, _slots.size() * 2));
        old.swap(_slots);
        for (const Slot& slot : old)
            if (slot.entity) Place(slot);
    }
    // Backward-shift deletion: later members of the probe run move up, so no tombstones build up.
    void Erase(std::size_t at) {
        const std::size_t mask = _slots.size() - 1;
        std::size_t hole = at;
        for (std::size_t next = (at + 1) & mask; _slots[next].entity; next = (next + 1) & mask) {
            const std::size_t home = Home(_slots[next].key);
            // Move it into the hole unless its home lies cyclically in (hole, next].
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (stays) continue;
            _slots[hole] = _slots[next];
            hole = next;
        }
        _slots[hole] = Slot{};
        --_count;
    }

    std::string _name;
    Group& _group;
    KeyFunction _getKey;
    std::vector<Slot> _slots;  // a power of two in size
    std::size_t _count = 0;
};

}  // namespace ecs
