#pragma once
// The view pools by template name.

#include <map>
#include <memory>
#include <string>

#include "views/Pool.hpp"

namespace engine {
class GameObject;
}

// Hands out and takes back view objects by template name. The pools belong to the running scene: a new
// engine (a new run, or the next test) starts with none.
class PoolController {
  public:
    // The pool for `key`, created when missing, then GetFromPool(key) on it.
    static engine::GameObject* Get(const std::string& key);
    // "Player" objects are destroyed; every other object goes back to the pool of `key`.
    static void Return(const std::string& key, engine::GameObject* viewObject);

    // The pool for `key`, created when missing, then Reserve(key, count) on it.
    static void Reserve(const std::string& key, std::size_t count);

    // Objects every pool has made so far, for measuring when they grow.
    static std::size_t ObjectsMade();
    // Of them, made by Reserve: the level start filling the pools for a board bigger than any before.
    static std::size_t ObjectsMadeAhead();

    // Null when no pool of that name exists.
    static Pool* Find(const std::string& key);

  private:
    friend class PoolAnchor;
    static std::map<std::string, std::unique_ptr<Pool>>& PoolDictionary();
    static void EnsureAnchor();
    static Pool& PoolFor(const std::string& key);
    static void Forget();
};
