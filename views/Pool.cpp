/*
 * Keeps inactive copies of one template and makes a new one when none is left, except that
 * "Player" is made afresh on every request. Copies are counted in _made whether they are in the
 * pool or out.
 */
#include "views/Pool.hpp"

#include "engine/GameObject.hpp"
#include "engine/Resources.hpp"
#include "views/EntityLink.hpp"

engine::GameObject* Pool::GetFromPool(const std::string& key) {
    if (key != "Player" && !ObjectPool.empty()) {
        engine::GameObject* object = ObjectPool.back();
        ObjectPool.pop_back();
        object->SetActive(true);
        return object;
    }
    return Make(key);
}

engine::GameObject* Pool::Make(const std::string& key) {
    engine::GameObject* object = engine::Resources::Instantiate(key);
    object->SetName(key);
    // Every view is linked to its entity: the link is made with the object rather than in play.
    EntityLink::Of(object);
    ++_made;
    return object;
}

void Pool::Reserve(const std::string& key, std::size_t count) {
    if (key == "Player") return;
    if (ObjectPool.capacity() < count) ObjectPool.reserve(count);
    // Copies in use count too: with 3 made and a count of 5, two more are made; with 8 made, none.
    for (; _made < count; ++_madeAhead)
        ReturnToPool(Make(key));
}

void Pool::ReturnToPool(engine::GameObject* viewObject) {
    ObjectPool.push_back(viewObject);
    viewObject->SetActive(false);
}
