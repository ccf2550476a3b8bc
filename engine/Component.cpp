/*
 * Tracks whether a component is effectively active, meaning enabled on an object active in its
 * hierarchy, and calls OnEnable or OnDisable only when that state changes.
 */
#include "engine/Component.hpp"

#include "engine/GameObject.hpp"

namespace engine {

Transform* Component::GetTransform() const {
    return _gameObject ? _gameObject->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) SetActiveState(_enabled && _gameObject->ActiveInHierarchy());
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::WantTransformEvents() {
    // The flag keeps a repeated request from counting the component twice in its object's listener
    // count.
    if (_transformEvents || !_gameObject) return;
    _transformEvents = true;
    ++_gameObject->_transformListeners;
}

void Component::SetActiveState(bool active) {
    if (active == _live) return;
    // Updated before the hook runs, so a nested call from inside it sees the new state.
    _live = active;
    if (active) {
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace engine
