#pragma once
// The one scene: owns every GameObject, keeps the roots and the per-type registries renderers read.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.hpp"

namespace engine {

class GameObject;
class Transform;
class Engine;

// Components of one type that asked to be listed (renderers, cameras, particle systems...), in no
// particular order. Add/Remove are O(1) through Component::_registryIndex.
template <class T>
class ComponentList {
  public:
    void Add(T* item) {
        item->_registryIndex = static_cast<int>(_items.size());
        _items.push_back(item);
    }
    void Remove(T* item) {
        const int i = item->_registryIndex;
        if (i < 0 || static_cast<std::size_t>(i) >= _items.size() || _items[i] != item) return;
        _items[i] = _items.back();
        _items[i]->_registryIndex = i;
        _items.pop_back();
        item->_registryIndex = -1;
    }
    const std::vector<T*>& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    std::size_t size() const { return _items.size(); }

  private:
    std::vector<T*> _items;
};

// Owner of all scene objects. Destruction is deferred: Destroy flags, FlushDestroyed frees.
class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* Create(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    // Frees every object flagged since the last flush (the engine calls this at the end of each frame).
    void FlushDestroyed();
    // Frees everything now; used when the engine shuts down.
    void Clear();

    // First object with that name, depth first over the roots (inactive ones too), else nullptr.
    GameObject* Find(const std::string& name) const;
    const std::vector<Transform*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    Engine& GetEngine() const { return _engine; }
    // Increasing counter for "most recent" orderings.
    std::uint64_t NextSerial() { return ++_serial; }

    // Registry of components of type T that joined it (see ComponentList).
    template <class T>
    ComponentList<T>& List() {
        auto& slot = _lists[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>*>(slot.get())->list;
    }
    template <class T>
    const ComponentList<T>* FindList() const {
        auto it = _lists.find(std::type_index(typeid(T)));
        return it == _lists.end() ? nullptr : &static_cast<Holder<T>*>(it->second.get())->list;
    }

  private:
    friend class Transform;
    friend class GameObject;

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        ComponentList<T> list;
    };

    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);
    void Free(GameObject* object);

    Engine& _engine;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<GameObject*> _pendingDestroy;
    std::vector<GameObject*> _flushBuffer;
    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> _lists;
    std::uint64_t _serial = 0;
};

}  // namespace engine
