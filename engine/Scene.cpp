/*
 * Owns the scene's objects and decides when they die. Create files an object in _objects, which
 * owns it, and under its parent or in _roots. Destroy only marks and queues; FlushDestroyed later
 * hands the queue to Free, which takes down a whole subtree. Each object's _sceneIndex must equal
 * its position in _objects, which makes removal a constant-time swap.
 */
#include "engine/Scene.hpp"

#include <algorithm>

#include "engine/GameObject.hpp"

namespace engine {

Scene::Scene(Engine& engine) : _engine(engine) {}

Scene::~Scene() {
    Clear();
}

GameObject* Scene::Create(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    raw->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    Transform& t = raw->_transform;
    if (parent) {
        t._parent = parent;
        parent->_children.push_back(&t);
        t.MarkDirty();
        raw->_activeInHierarchy = true;
        raw->RefreshActiveInHierarchy();
        // Born destroyed but not queued: Free takes children along with their parent.
        if (parent->GetGameObject()->IsDestroyed()) raw->_destroyed = true;
    } else {
        _roots.push_back(&t);
    }
    return raw;
}

// Does nothing for an object already destroyed. The memory stays valid until FlushDestroyed.
void Scene::Destroy(GameObject* object) {
    if (object->_destroyed) return;
    object->MarkDestroyed();
    object->_queued = true;
    _pendingDestroy.push_back(object);
}

void Scene::FlushDestroyed() {
    while (!_pendingDestroy.empty()) {
        // Hooks may call Destroy while this batch is walked; their objects land in _pendingDestroy
        // and the outer loop picks them up.
        _flushBuffer.swap(_pendingDestroy);
        for (std::size_t i = 0; i < _flushBuffer.size(); ++i) {
            // An entry is null when its object was already freed along with a parent.
            if (GameObject* object = _flushBuffer[i]) Free(object);
        }
        _flushBuffer.clear();
    }
}

void Scene::Clear() {
    // The queue can be dropped because its objects still hang under the roots, which are all freed
    // below.
    _pendingDestroy.clear();
    while (!_roots.empty()) {
        GameObject* root = _roots.back()->GetGameObject();
        root->MarkDestroyed();
        Free(root);
    }
    FlushDestroyed();  // objects an OnDestroy hook made on the way out
    while (!_roots.empty()) {
        GameObject* root = _roots.back()->GetGameObject();
        root->MarkDestroyed();
        Free(root);
    }
}

GameObject* Scene::Find(const std::string& name) const {
    // Depth-first in sibling order: pushing in reverse makes the first child pop first, so roots A
    // (children B, C) and D are visited A, B, C, D. Objects marked destroyed are still found until
    // freed.
    std::vector<const Transform*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (t->GetGameObject()->Name() == name) return t->GetGameObject();
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

void Scene::AddRoot(Transform* t) {
    _roots.push_back(t);
}

void Scene::RemoveRoot(Transform* t) {
    auto it = std::find(_roots.begin(), _roots.end(), t);
    if (it != _roots.end()) _roots.erase(it);
}

void Scene::Free(GameObject* object) {
    // Children first, so hooks of a parent still see a whole parent.
    while (!object->_transform._children.empty())
        Free(object->_transform._children.back()->GetGameObject());

    // A queued entry for this object must not outlive it.
    if (object->_queued) {
        // Entries are nulled and not erased, because FlushDestroyed may be walking this buffer by
        // index.
        for (auto& entry : _flushBuffer) {
            if (entry == object) entry = nullptr;
        }
        for (auto& entry : _pendingDestroy) {
            if (entry == object) entry = nullptr;
        }
    }

    // Separate passes, so every component is switched off before the first OnDestroy runs, and all
    // have had OnDestroy before any is detached.
    auto& components = object->_components;
    for (std::size_t i = 0; i < components.size(); ++i)
        components[i]->SetActiveState(false);
    for (std::size_t i = 0; i < components.size(); ++i)
        components[i]->OnDestroy();
    for (std::size_t i = 0; i < components.size(); ++i)
        components[i]->Detaching();
    object->_transform.DetachFromParent();

    const std::size_t index = object->_sceneIndex;
    // The last object fills the gap: freeing index 1 of 5 moves the object at 4 to 1 and updates
    // its index.
    if (index != _objects.size() - 1) {
        std::swap(_objects[index], _objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();  // frees the object
}

}  // namespace engine
