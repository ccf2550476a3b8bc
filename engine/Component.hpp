#pragma once
// Base of everything attached to a GameObject.
//
// Adding a component type: derive from Component (or Behaviour for per-frame hooks), give it a constructor,
// override the hooks it needs, and attach it with `gameObject->AddComponent<MyType>(args...)`. Awake runs
// once attached; OnEnable/OnDisable run whenever it becomes (in)active and enabled; OnDestroy runs before the
// object is freed. Override Clone() if copies of a hierarchy (GameObject::Instantiate) must carry it.
// Engine types that keep a registry (colliders, renderers, cameras...) add themselves in Attached() and leave
// in Detaching(); game code rarely needs those two.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Attached behaviour or data of a scene object; owned by its GameObject.
class Component {
  public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // A copy for GameObject::Instantiate; nullptr means the type cannot be copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  protected:
    Component() = default;
    // Copies settings only: the copy belongs to no object until attached.
    Component(const Component& other) : _enabled(other._enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object's world placement changed; only called when the component asked via WantTransformEvents().
    virtual void OnTransformChanged() {}

    virtual void Attached() {}
    virtual void Detaching() {}

    // Ask for OnTransformChanged; call from Attached().
    void WantTransformEvents();

    // Index into the registry the component joined, if any (for O(1) removal).
    int _registryIndex = -1;

  private:
    friend class GameObject;
    friend class Transform;
    friend class Scene;
    friend class Engine;
    template <class T>
    friend class ComponentList;

    void SetActiveState(bool active);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _live = false;  // OnEnable ran without a matching OnDisable
    bool _transformEvents = false;
};

// The component as a T (a type derived from Component, or an interface a component implements), else
// nullptr. Per-frame lookups ask this of every component of an object; for each concrete type the cast is
// worked out once (per thread) and kept as the offset of its T part, so steady frames run no dynamic_cast.
template <class T>
T* ComponentAs(const Component* component) {
    using Base = std::remove_const_t<T>;
    if (!component) return nullptr;
    if constexpr (std::is_base_of_v<Component, Base>) {
        // The same type_info object: no name comparison, which type_info's == may fall back to.
        if (&typeid(*component) == &typeid(Base))
            return const_cast<Base*>(static_cast<const Base*>(component));
    }
    constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
    // Fixed room, so that a type first met in play allocates nothing; past it, types are cast each time.
    static thread_local std::array<std::pair<const std::type_info*, std::ptrdiff_t>, 64> known;
    static thread_local std::size_t knownCount = 0;
    const std::type_info* type = &typeid(*component);
    std::ptrdiff_t offset = kNot;
    auto it = std::find_if(known.begin(), known.begin() + std::ptrdiff_t(knownCount),
                           [&](const auto& k) { return k.first == type; });
    if (it != known.begin() + std::ptrdiff_t(knownCount)) {
        offset = it->second;
    } else {
        if (auto* cast = dynamic_cast<const Base*>(component))
            offset = reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component);
        if (knownCount < known.size()) known[knownCount++] = {type, offset};
    }
    if (offset == kNot) return nullptr;
    return const_cast<Base*>(
        reinterpret_cast<const Base*>(reinterpret_cast<const char*>(component) + offset));
}

}  // namespace engine
