#pragma once
// Scene objects: a named node with a Transform and a list of components, owned by the Scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Transform.hpp"

namespace engine {

class Scene;

// A scene node. Game code holds raw pointers; the Scene owns the object until it is destroyed.
class GameObject {
  public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // New object in the current engine's scene, under `parent` (nullptr: a root) at local identity.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Flags the object and its children for destruction at the end of the frame; their tweens and
    // routines stop at once. Null is ignored.
    static void Destroy(GameObject* object);
    // Deep copy of `original` (components through Component::Clone) under `parent`, keeping the original's
    // local placement.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    // 0-31; anything else throws std::out_of_range.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // True once Destroy was called (the object lives on until the frame ends).
    bool IsDestroyed() const { return _destroyed; }

    Transform* GetTransform() { return &_transform; }
    const Transform* GetTransform() const { return &_transform; }
    Scene& GetScene() const { return *_scene; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // First component of type T (or derived), else nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = ComponentAs<T>(c.get())) return t;
        }
        if constexpr (std::is_base_of_v<T, Transform> || std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&_transform);
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        }
    }
    // Depth first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children()) {
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform.Children()) {
            child->GetGameObject()->GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void MarkDestroyed();
    void NotifyTransformChanged();

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    int _transformListeners = 0;
    std::size_t _sceneIndex = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _queued = false;  // in the scene's destroy queue
};

}  // namespace engine
