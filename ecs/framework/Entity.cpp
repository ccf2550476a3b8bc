#include "ecs/framework/Entity.hpp"

#include <algorithm>

#include "ecs/framework/Context.hpp"
#include "ecs/framework/Errors.hpp"

namespace ecs {

Entity::~Entity() {
    for (auto* c : _components)
        if (c && !c->isSharedInstance()) delete c;
}

void Entity::Initialize(Context* context, int id, int creationIndex, int totalComponents) {
    _context = context;
    _id = id;
    _components.assign(std::size_t(totalComponents), nullptr);
    // The context, groups' indices, collectors and a view's link: room for them up front, so retaining
    // does not grow the list while the entity is in play (a board's block has more than a dozen).
    _owners.reserve(32);
    Reactivate(creationIndex);
}

void Entity::Reactivate(int creationIndex) {
    _creationIndex = creationIndex;
    _isEnabled = true;
}

std::string Entity::ToString() const {
    return "Entity_" + std::to_string(_creationIndex);
}

void Entity::AddComponent(int index, IComponent* component) {
    if (!_isEnabled) {
        Reject(index, component);
        throw EcsException("Cannot add component to " + ToString() + "!", "The entity is destroyed.");
    }
    if (HasComponent(index)) {
        Reject(index, component);
        throw EcsException(
            "Cannot add component '" + _context->ComponentName(index) + "' to " + ToString() + "!",
            "You should check if an entity already has the component before adding it or use "
            "entity.Replace" +
                _context->ComponentName(index) + "().");
    }
    _components[std::size_t(index)] = component;
    _mask.Set(index);
    ++_componentCount;
    _context->OnComponentAddedOrRemoved(*this, index, component);
}

void Entity::SetFlag(int index, IComponent* shared, bool value) {
    if (value == HasComponent(index)) return;
    if (!value) {
        RemoveComponent(index);
        return;
    }
    auto& pool = GetComponentPool(index);
    IComponent* c = shared;
    if (!pool.empty()) {
        c = pool.back();
        pool.pop_back();
    }
    AddComponent(index, c);
}

void Entity::RemoveComponent(int index) {
    if (!_isEnabled)
        throw EcsException("Cannot remove component from " + ToString() + "!", "The entity is destroyed.");
    if (!HasComponent(index)) {
        throw EcsException(
            "Cannot remove component '" + _context->ComponentName(index) + "' from " + ToString() + "!",
            "You should check if an entity has the component before removing it.");
    }
    Replace(index, nullptr);
}

void Entity::ReplaceComponent(int index, IComponent* component) {
    if (!_isEnabled) {
        Reject(index, component);
        throw EcsException("Cannot replace component on " + ToString() + "!", "The entity is destroyed.");
    }
    if (HasComponent(index)) {
        Replace(index, component);
    } else if (component) {
        AddComponent(index, component);
    }
}

void Entity::Replace(int index, IComponent* replacement) {
    IComponent* previous = _components[std::size_t(index)];
    if (replacement == previous) {
        _context->OnComponentReplaced(*this, index, previous, replacement);
        return;
    }
    _components[std::size_t(index)] = replacement;
    if (replacement) {
        _context->OnComponentReplaced(*this, index, previous, replacement);
    } else {
        _mask.Clear(index);
        --_componentCount;
        _context->OnComponentAddedOrRemoved(*this, index, previous);
    }
    ReturnToPool(index, previous);
}

void Entity::ReturnToPool(int index, IComponent* component) {
    if (!component->isSharedInstance()) GetComponentPool(index).push_back(component);
}

void Entity::Reject(int index, IComponent* component) {
    // The accessor took the instance for this slot; a refused one goes back instead of being lost.
    if (component && component != _components[std::size_t(index)]) ReturnToPool(index, component);
}

IComponent* Entity::GetComponent(int index) const {
    IComponent* c = _components[std::size_t(index)];
    if (!c) {
        throw EcsException(
            "Cannot get component '" + _context->ComponentName(index) + "' from " + ToString() + "!",
            "You should check if an entity has the component before getting it.");
    }
    return c;
}

std::vector<IComponent*> Entity::GetComponents() const {
    std::vector<IComponent*> filled;
    for (auto* c : _components)
        if (c) filled.push_back(c);
    return filled;
}

std::vector<IComponent*>& Entity::GetComponentPool(int index) const {
    return _context->ComponentPool(index);
}

bool Entity::IsRetainedBy(const void* owner) const {
    return std::find(_owners.begin(), _owners.end(), owner) != _owners.end();
}

void Entity::Retain(const void* owner) {
    if (IsRetainedBy(owner)) {
        throw EcsException("Entity is already retained by this owner: " + ToString(),
                           "An owner may retain an entity only once.");
    }
    _owners.push_back(owner);
}

void Entity::Release(const void* owner) {
    auto it = std::find(_owners.begin(), _owners.end(), owner);
    if (it == _owners.end()) {
        throw EcsException("Entity is not retained by this owner: " + ToString(),
                           "An owner can only release an entity it retains.");
    }
    *it = _owners.back();
    _owners.pop_back();
    if (_owners.empty()) _context->OnEntityReleased(*this);
}

void Entity::Destroy() {
    if (!_isEnabled)
        throw EcsException("Cannot destroy " + ToString() + "!", "The entity is already destroyed.");
    _context->DestroyEntity(*this);
}

void Entity::InternalDestroy() {
    // Disabled before the slots empty, so that losing a none-of component on the way out never makes the
    // dying entity join a group (or a primary index whose key another entity holds).
    _isEnabled = false;
    const ComponentMask filled = _mask;  // only the filled slots, lowest index first as before
    filled.ForEach([this](int i) {
        if (_components[std::size_t(i)]) Replace(i, nullptr);
    });
}

}  // namespace ecs
