/*
 * Keeps one pool per template name in a map shared by the whole program and routes each request to
 * the right one. The map is tied to a scene object: the first use creates an anchor, and when that
 * is destroyed, Forget drops the pools, so the next scene starts empty. Find and the two counters
 * read the map without creating a pool.
 */
#include "views/PoolController.hpp"

#include "engine/GameObject.hpp"

namespace {

bool anchored = false;

}  // namespace

// Lives on a scene object so the pools end with the scene that holds their objects.
class PoolAnchor final : public engine::Component {
  protected:
    void OnDestroy() override { PoolController::Forget(); }
};

std::map<std::string, std::unique_ptr<Pool>>& PoolController::PoolDictionary() {
    static std::map<std::string, std::unique_ptr<Pool>> pools;
    return pools;
}

void PoolController::EnsureAnchor() {
    if (anchored) return;
    PoolDictionary().clear();
    engine::GameObject::Create("ViewPools")->AddComponent<PoolAnchor>();
    anchored = true;
}

void PoolController::Forget() {
    // Deletes the pools but not the objects in them, which they hold as plain pointers.
    PoolDictionary().clear();
    anchored = false;
}

Pool& PoolController::PoolFor(const std::string& key) {
    EnsureAnchor();
    // The map inserts a null pointer for a new key; it is filled at once, so the counters can
    // follow each entry without a check.
    auto& pool = PoolDictionary()[key];
    if (!pool) pool = std::make_unique<Pool>();
    return *pool;
}

engine::GameObject* PoolController::Get(const std::string& key) {
    return PoolFor(key).GetFromPool(key);
}

void PoolController::Reserve(const std::string& key, std::size_t count) {
    PoolFor(key).Reserve(key, count);
}

void PoolController::Return(const std::string& key, engine::GameObject* viewObject) {
    if (key == "Player") {
        engine::GameObject::Destroy(viewObject);
        return;
    }
    PoolFor(key).ReturnToPool(viewObject);
}

std::size_t PoolController::ObjectsMade() {
    std::size_t made = 0;
    for (const auto& entry : PoolDictionary())
        made += entry.second->Made();
    return made;
}

std::size_t PoolController::ObjectsMadeAhead() {
    std::size_t made = 0;
    for (const auto& entry : PoolDictionary())
        made += entry.second->MadeAhead();
    return made;
}

Pool* PoolController::Find(const std::string& key) {
    if (!anchored) return nullptr;
    auto it = PoolDictionary().find(key);
    return it == PoolDictionary().end() ? nullptr : it->second.get();
}
