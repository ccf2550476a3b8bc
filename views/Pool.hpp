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
    // Makes copies of the template until `count` have been made in all, and room to take them all back, so
    // up to `count` objects out at once cost no allocation.
    void Reserve(const std::string& key, std::size_t count);
    std::size_t Made() const { return _made; }
    // Of them, made by Reserve (ahead of play) rather than because the pool ran out.
    std::size_t MadeAhead() const { return _madeAhead; }

    std::vector<engine::GameObject*> ObjectPool;

  private:
    engine::GameObject* Make(const std::string& key);

    std::size_t _made = 0;  // copies of the template this pool has made
    std::size_t _madeAhead = 0;
};
