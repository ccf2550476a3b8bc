/*
 * Creates, copies and switches scene objects, leaving their storage and removal to the Scene.
 * SetActive changes only the object's own flag; RefreshActiveInHierarchy combines it with the
 * parent's state, tells the components and walks down the children. Attach brings each new
 * component into that same state, which Instantiate relies on to build a copy while it is
 * inactive.
 */
#include "engine/GameObject.hpp"

#include <stdexcept>
#include <typeinfo>

#include "engine/Engine.hpp"
#include "engine/Scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().GetScene().Create(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
    if (object) object->GetScene().Destroy(object);
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = original.GetScene().Create(original._name, parent);
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    const Transform& from = original._transform;
    copy->_transform.SetLocalScale(from.LocalScale());
    copy->_transform.SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    // Components wake on an inactive copy; activating it last runs OnEnable once, after the children exist.
    copy->SetActive(false);
    for (const auto& component : original._components) {
        std::unique_ptr<Component> clone = component->Clone();
        if (!clone) {
            GameObject::Destroy(copy);
            const Component& uncopied = *component;
            throw std::logic_error(std::string("Instantiate: component ") + typeid(uncopied).name() +
                                   " of \"" + original._name + "\" cannot be copied");
        }
        copy->Attach(std::move(clone));
    }
    // The copy is still inactive here, so the child copies and their components stay inactive in
    // the hierarchy until the last step.
    for (Transform* child : original._transform.Children()) {
        Instantiate(*child->GetGameObject(), &copy->_transform);
    }
    // Copies the original's own flag, not its state in the hierarchy; the new parent decides the
    // rest.
    copy->SetActive(original._activeSelf);
    return copy;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("SetLayer: layer " + std::to_string(layer) + " of \"" + _name +
                                "\" is not 0-31");
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    const bool now = _activeSelf && (!parent || parent->GetGameObject()->_activeInHierarchy);
    // Children depend on this object only through this value, so when it is unchanged the subtree
    // needs no visit.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        c->SetActiveState(now && c->_enabled);
    }
    for (std::size_t i = 0; i < _transform.Children().size(); ++i) {
        _transform.Children()[i]->GetGameObject()->RefreshActiveInHierarchy();
    }
}

// The owner is set and the component listed before any hook runs, so Awake can reach its object
// and find itself through GetComponent. Awake runs even on an inactive object. The raw pointer
// stays good if the vector grows, as only the owning pointers move.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    c->Attached();
    c->Awake();
    c->SetActiveState(c->_enabled && _activeInHierarchy);
}

// Flags the whole subtree at once but frees nothing, so IsDestroyed is already true for the
// children too.
void GameObject::MarkDestroyed() {
    _destroyed = true;
    for (Transform* child : _transform.Children())
        child->GetGameObject()->MarkDestroyed();
}

void GameObject::NotifyTransformChanged() {
    for (const auto& c : _components) {
        if (c->_transformEvents) c->OnTransformChanged();
    }
}

}  // namespace engine
