#pragma once
// An entity: indexed component slots, owned by its context and reused after destruction. The slots live
// in the context, one column per component index by entity id, so walking one component of many entities
// reads one dense array instead of a row of every slot per entity.

#include <cstddef>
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

class Entity {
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
    // Adds when the slot is empty; otherwise swaps the instance and reports a replacement.
    void ReplaceComponent(int index, IComponent* component);
    IComponent* GetComponent(int index) const {
        IComponent* c = Slot(index);
        if (!c) [[unlikely]]
            ThrowMissing(index);
        return c;
    }
    bool HasComponent(int index) const { return _mask.Has(index); }
    std::vector<IComponent*> GetComponents() const;
    int ComponentCount() const { return _componentCount; }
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

    // Every group, collector and index an entity joins retains it, so these sit on the hot paths.
    void Retain(const void* owner) {
        if (IsRetainedBy(owner)) [[unlikely]]
            ThrowRetained();
        _owners.push_back(owner);
    }
    void Release(const void* owner) {
        // From the back: collectors and the latest groups are usually the first to let go.
        for (std::size_t i = _owners.size(); i-- > 0;) {
            if (_owners[i] != owner) continue;
            _owners[i] = _owners.back();
            _owners.pop_back();
            if (_owners.empty()) ReleasedByAll();
            return;
        }
        ThrowNotRetained();
    }
    // For owners whose own bookkeeping already rules out holding an entity twice (the context, groups,
    // collectors and indices): the same as Retain without the search.
    void RetainUnchecked(const void* owner) { _owners.push_back(owner); }
    int RetainCount() const { return int(_owners.size()); }
    bool IsRetainedBy(const void* owner) const {
        for (const void* o : _owners)
            if (o == owner) return true;
        return false;
    }

    void Destroy();
    std::string ToString() const;

  protected:
    Entity() = default;

  private:
    friend class Context;
    void Initialize(Context* context, int id, int creationIndex, int totalComponents);
    // Bound to its context but not yet created: no creation index, disabled, no owners.
    void Prepare(Context* context, int id, int totalComponents);
    void Reactivate(int creationIndex);
    void InternalDestroy();
    void Replace(int index, IComponent* replacement);
    IComponent*& Slot(int index) const {
        return _table->slots[std::size_t(index) * _table->capacity + std::size_t(_id)];
    }
    void ReturnToPool(int index, IComponent* component) {
        if (!component->isSharedInstance()) _pools[std::size_t(index)].push_back(component);
    }
    void Reject(int index, IComponent* component);
    void ReleasedByAll();
    [[noreturn]] void ThrowMissing(int index) const;
    [[noreturn]] void ThrowRetained() const;
    [[noreturn]] void ThrowNotRetained() const;

    // What every change reads first, together at the front.
    SlotTable* _table = nullptr;  // the context's
    int _id = -1;
    bool _isEnabled = false;
    ComponentMask _mask;                         // the filled slots
    std::vector<IComponent*>* _pools = nullptr;  // the context's, by component index
    ComponentArena* _arenas = nullptr;           // the context's, by component index
    Context* _context = nullptr;
    int _creationIndex = 0;
    int _componentCount = 0;
    int _totalComponents = 0;
    // A handful of owners at most: a flat list keeps retain/release allocation-free once warmed up.
    std::vector<const void*> _owners;
};

}  // namespace ecs
