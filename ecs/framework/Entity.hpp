#pragma once
// An entity: indexed component slots, owned by its context and reused after destruction.

#include <string>
#include <vector>

#include "ecs/framework/Component.hpp"
#include "ecs/framework/ComponentMask.hpp"

namespace ecs {

class Context;

class Entity {
  public:
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    int CreationIndex() const { return _creationIndex; }
    bool IsEnabled() const { return _isEnabled; }
    int TotalComponents() const { return int(_components.size()); }
    Context& GetContext() const { return *_context; }
    // Dense id of this entity object, stable across reuse; lets groups keep membership in flat arrays.
    int Id() const { return _id; }

    void AddComponent(int index, IComponent* component);
    void RemoveComponent(int index);
    // Adds when the slot is empty; otherwise swaps the instance and reports a replacement.
    void ReplaceComponent(int index, IComponent* component);
    IComponent* GetComponent(int index) const;
    bool HasComponent(int index) const { return _components[std::size_t(index)] != nullptr; }
    std::vector<IComponent*> GetComponents() const;
    int ComponentCount() const { return _componentCount; }
    const ComponentMask& GetComponentMask() const { return _mask; }

    std::vector<IComponent*>& GetComponentPool(int index) const;
    template <class T>
    T* CreateComponent(int index) {
        auto& pool = GetComponentPool(index);
        if (pool.empty()) return new T();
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

    void Retain(const void* owner);
    void Release(const void* owner);
    int RetainCount() const { return int(_owners.size()); }
    bool IsRetainedBy(const void* owner) const;

    void Destroy();
    std::string ToString() const;

  protected:
    Entity() = default;

  private:
    friend class Context;
    void Initialize(Context* context, int id, int creationIndex, int totalComponents);
    void Reactivate(int creationIndex);
    void InternalDestroy();
    void Replace(int index, IComponent* replacement);
    void ReturnToPool(int index, IComponent* component);
    void Reject(int index, IComponent* component);

    Context* _context = nullptr;
    int _id = -1;
    int _creationIndex = 0;
    bool _isEnabled = false;
    int _componentCount = 0;
    ComponentMask _mask;  // the filled slots, for matchers
    std::vector<IComponent*> _components;
    // A handful of owners at most: a flat list keeps retain/release allocation-free once warmed up.
    std::vector<const void*> _owners;
};

}  // namespace ecs
