#pragma once
// Inactive view objects of one template, reused last in, first out.

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The pool of one template name; objects are never destroyed, except those of "Player", never pooled.
class Pool {
  public:
    static constexpr std::size_t InitialCapacity = 50;

    Pool() { ObjectPool.reserve(InitialCapacity); }

    // The most recently returned object, activated; a fresh copy of the template when empty.
    engine::GameObject* GetFromPool(const std::string& key);
    // Appends the object, then deactivates it.
    void ReturnToPool(engine::GameObject* viewObject);

    std::vector<engine::GameObject*> ObjectPool;
};
