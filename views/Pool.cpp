#include "views/Pool.hpp"

#include "engine/GameObject.hpp"
#include "engine/Resources.hpp"

engine::GameObject* Pool::GetFromPool(const std::string& key) {
    if (key != "Player" && !ObjectPool.empty()) {
        engine::GameObject* object = ObjectPool.back();
        ObjectPool.pop_back();
        object->SetActive(true);
        return object;
    }
    engine::GameObject* object = engine::Resources::Instantiate(key);
    object->SetName(key);
    return object;
}

void Pool::ReturnToPool(engine::GameObject* viewObject) {
    ObjectPool.push_back(viewObject);
    viewObject->SetActive(false);
}
