#pragma once
// An entity: indexed component slots, owned by its context and reused after destruction. The slots live
// in the context, one column per component index by entity id, so walking one component of many entities
// reads one dense array instead of a row of every slot per entity.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ecs/framework/Component.hpp"
#include "ecs/framework/ComponentMask.hpp"

namespace ecs {

class Context;

// Every entity's slots in one block: a column of `capacity` entity ids per component index.
struct SlotTable {
    std::vector<IComponent*> slots;
    std::size_t capacity = 0;
};

// The instances of one component index, made a chunk at a time so that they sit together in memory.
class ComponentArena {
  public:
    void* Allocate(std::size_t size, std::size_t align) {
        std::size_t at = (_used + align - 1) & ~(align - 1);
        if (!_chunk || at + size > _chunkSize) {
            NewChunk(size);
            at = 0;
        }
        _used = at + size;
        ++_made;
        return _chunk + at;
    }
    // Instances made so far, in the pool or in use.
    std::size_t made() const { return _made; }

  private:
    void NewChunk(std::size_t size);

    std::vector<std::unique_ptr<std::byte[]>> _chunks;
    std::byte* _chunk = nullptr;
    std::size_t _chunkSize = 0;
    std::size_t _used = 0;
    std::size_t _made = 0;
};

// Aligned so that the fields every change reads share one cache line.
class alignas(64) Entity {
  public:
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    int CreationIndex() const { return _creationIndex; }
    bool IsEnabled() const { return _isEnabled; }
    int TotalComponents() const { return _totalComponents; }
    Context& GetContext() const { return *_context; }
    // Dense id of this entity object, stable across reuse; lets groups keep membership in flat arrays.
    int Id() const { return _id; }

    void AddComponent(int index, IComponent* component);
    void RemoveComponent(int index);
    // Adds when the slot is empty; otherwise swaps the instance and reports a replacement. The live
    // instance itself (values written in place) is reported without a swap.
    void ReplaceComponent(int index, IComponent* component) {
        if (_isEnabled && HasComponent(index) && component == Slot(index)) {
            ReplacedInPlace(index);
            return;
        }
        SwapComponent(index, component);
    }
    IComponent* GetComponent(int index) const {
        IComponent* c = Slot(index);
        if (!c) [[unlikely]]
            ThrowMissing(index);
        return c;
    }
    bool HasComponent(int index) const { return _mask.Has(index); }
    std::vector<IComponent*> GetComponents() const;
    int ComponentCount() const { return _mask.Count(); }
    const ComponentMask& GetComponentMask() const { return _mask; }

    std::vector<IComponent*>& GetComponentPool(int index) const { return _pools[std::size_t(index)]; }
    template <class T>
    T* CreateComponent(int index) {
        auto& pool = GetComponentPool(index);
        // Every instance comes from here (or is a flag's shared one); the context destroys them.
        if (pool.empty()) {
            static_assert(alignof(T) <= alignof(std::max_align_t));
            return new (_arenas[std::size_t(index)].Allocate(sizeof(T), alignof(T))) T();
        }
        auto* component = static_cast<T*>(pool.back());
        pool.pop_back();
        return component;
    }

    // The instance a replacement writes its values into: the live one when nobody told of the replacement
    // reads the old instance (only collectors listen to the component's groups) and the value is plain
    // data, so replacing swaps nothing; otherwise a fresh one from the pool, and groups and indices see the
    // old and the new. Either way the caller then passes it to ReplaceComponent.
    template <class T>
    T* ReplacementFor(int index) {
        if (_isEnabled && HasComponent(index) && !ReplacementObserved(index))
            return static_cast<T*>(Slot(index));
        return CreateComponent<T>(index);
    }

    // A flag's shared instance (or a pooled one) in at `index` when `value`, else out; nothing when it is
    // already so.
    void SetFlag(int index, IComponent* shared, bool value);

    // A listener component (class C with a `value` list) with `listener` appended. The list changes in
    // place, so a pooled component keeps its storage and adding or removing a listener allocates nothing
    // once warm; the slot is then reported replaced.
    template <class C, class L>
    void AddListener(int index, L* listener) {
        if (HasComponent(index)) {
            auto* c = static_cast<C*>(GetComponent(index));
            c->value.push_back(listener);
            ReplaceComponent(index, c);
            return;
        }
        auto* c = CreateComponent<C>(index);
        c->value.clear();
        c->value.push_back(listener);
        AddComponent(index, c);
    }
    // The listener component without `listener`; removed instead when that empties it and asked to.
    template <class C, class L>
    void RemoveListener(int index, L* listener, bool removeComponentWhenEmpty) {
        auto* c = static_cast<C*>(GetComponent(index));
        auto& listeners = c->value;
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (*it == listener) {
                listeners.erase(it);
                break;
            }
        }
        if (removeComponentWhenEmpty && listeners.empty())
            RemoveComponent(index);
        else
            ReplaceComponent(index, c);
    }

    // Owners from outside the framework (a view's link, a reactive system's run) by identity: a second
    // retain by one owner is refused, and only an owner that retains may release.
    void Retain(const void* owner) {
        if (InOwnerList(owner)) [[unlikely]]
            ThrowRetained();
        _owners.push_back(owner);
        ++_retainCount;
    }
    void Release(const void* owner) {
        for (std::size_t i = _owners.size(); i-- > 0;) {
            if (_owners[i] != owner) continue;
            _owners[i] = _owners.back();
            _owners.pop_back();
            ReleaseUnchecked();
            return;
        }
        ThrowNotRetained();
    }
    // The framework's own owners (the context, groups, collectors, indices) hold each entity at most once by
    // their own bookkeeping and release only what they hold, so they are only counted, not listed: a
    // retain or release on every join, leave and collection is one increment in the entity's first line.
    void RetainUnchecked() { ++_retainCount; }
    void ReleaseUnchecked() {
        if (--_retainCount == 0) ReleasedByAll();
    }
    int RetainCount() const { return _retainCount; }
    // Any owner, the framework's included (those are asked through the context: slow, for checks only).
    bool IsRetainedBy(const void* owner) const;

    void Destroy();
    std::string ToString() const;

  protected:
    Entity() = default;

  private:
    friend class Context;
    void Initialize(Context* context, int id, int creationIndex, int totalComponents);
    // Bound to its context but not yet created: no creation index, disabled, no owners.
    void Prepare(Context* context, int id, int totalComponents);
    void FindSlots(SlotTable& table) {
        _slots = table.slots.data() + _id;
        _stride = std::uint32_t(table.capacity);
    }
    void Reactivate(int creationIndex);
    void InternalDestroy();
    void Replace(int index, IComponent* replacement);
    IComponent*& Slot(int index) const { return _slots[std::size_t(index) * _stride]; }
    void ReturnToPool(int index, IComponent* component) {
        if (!component->isSharedInstance()) _pools[std::size_t(index)].push_back(component);
    }
    // An instance leaving a slot: only a component whose slots have held a flag's shared instance needs
    // looking at, so others go back without reading the (often cold) instance.
    inline void ReturnFromSlot(int index, IComponent* component);  // in Entity.cpp
    inline void EnteredSlot(int index, IComponent* component);
    void Reject(int index, IComponent* component);
    void ReplacedInPlace(int index);
    void SwapComponent(int index, IComponent* component);
    // Out of line, so that the common replacement keeps a small frame.
    [[gnu::noinline]] void ReplaceMissing(int index, IComponent* component);
    inline bool ReplacementObserved(int index) const;  // in Context.hpp
    bool InOwnerList(const void* owner) const {
        for (const void* o : _owners)
            if (o == owner) return true;
        return false;
    }
    void ReleasedByAll();
    [[noreturn]] void ThrowMissing(int index) const;
    [[noreturn]] void ThrowRetained() const;
    [[noreturn]] void ThrowNotRetained() const;

    // What every change reads, in the entity's first cache line.
    IComponent** _slots = nullptr;  // this entity's slot of component 0 in the context's table
    int _id = -1;
    int _retainCount = 0;                        // every owner, listed or not
    ComponentMask _mask;                         // the filled slots
    std::vector<IComponent*>* _pools = nullptr;  // the context's, by component index
    Context* _context = nullptr;
    bool _isEnabled = false;
    std::uint32_t _stride = 0;          // the table's column length: from one component's slot to the next
    ComponentArena* _arenas = nullptr;  // the context's, by component index
    int _creationIndex = 0;
    int _totalComponents = 0;
    // Owners from outside the framework, a few at most: a flat list.
    std::vector<const void*> _owners;
};

}  // namespace ecs
