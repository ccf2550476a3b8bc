#include "ecs/framework/Entity.hpp"

#include "ecs/framework/Context.hpp"
#include "ecs/framework/Errors.hpp"

namespace ecs {

// The context deletes the instances in the slots.
Entity::~Entity() = default;

void Entity::Initialize(Context* context, int id, int creationIndex, int totalComponents) {
    Prepare(context, id, totalComponents);
    Reactivate(creationIndex);
}

void Entity::Prepare(Context* context, int id, int totalComponents) {
    _context = context;
    _pools = context->_componentPools.data();
    _arenas = context->_arenas.data();
    _id = id;
    FindSlots(context->_slotTable);
    _totalComponents = totalComponents;
    // Views' links and a reactive system's run: room for them up front, so retaining does not grow the list
    // while the entity is in play (the framework's own owners are only counted).
    _owners.reserve(8);
}

void Entity::Reactivate(int creationIndex) {
    _creationIndex = creationIndex;
    _isEnabled = true;
}

std::string Entity::ToString() const {
    return "Entity_" + std::to_string(_creationIndex);
}

inline void Entity::EnteredSlot(int index, IComponent* component) {
    if (component->isSharedInstance()) _context->_sharedInSlots.Set(index);
}

inline void Entity::ReturnFromSlot(int index, IComponent* component) {
    if (_context->_sharedInSlots.Has(index) && component->isSharedInstance()) return;
    _pools[std::size_t(index)].push_back(component);
}

// Inlined into every caller: a replacement is the commonest change of play.
[[gnu::always_inline]] inline void Entity::Replace(int index, IComponent* replacement) {
    IComponent* previous = Slot(index);
    if (replacement) {
        // The same instance when its values were written in place (or a listener list changed).
        Slot(index) = replacement;
        _context->OnComponentReplaced(*this, index, previous, replacement);
        if (previous != replacement) {
            EnteredSlot(index, replacement);
            ReturnFromSlot(index, previous);
        }
        return;
    }
    Slot(index) = nullptr;
    _mask.Clear(index);
    _context->OnComponentAddedOrRemoved(*this, index, previous);
    ReturnFromSlot(index, previous);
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
    Slot(index) = component;
    EnteredSlot(index, component);
    _mask.Set(index);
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

void Entity::ReplacedInPlace(int index) {
    if (ReplacementObserved(index)) {
        IComponent* live = Slot(index);
        _context->OnComponentReplaced(*this, index, live, live);
    } else {
        _context->GatherReplaced(*this, index);
    }
}

void Entity::SwapComponent(int index, IComponent* component) {
    if (_isEnabled && HasComponent(index)) [[likely]] {
        Replace(index, component);
        return;
    }
    ReplaceMissing(index, component);
}

void Entity::ReplaceMissing(int index, IComponent* component) {
    if (!_isEnabled) {
        Reject(index, component);
        throw EcsException("Cannot replace component on " + ToString() + "!", "The entity is destroyed.");
    }
    if (component) AddComponent(index, component);
}

void ComponentArena::NewChunk(std::size_t size) {
    // Room for 64 instances; a component that grows past that gets another chunk of the same size.
    _chunkSize = size * 64;
    _chunks.push_back(std::make_unique<std::byte[]>(_chunkSize));
    _chunk = _chunks.back().get();
    _used = 0;
}

void Entity::Reject(int index, IComponent* component) {
    // The accessor took the instance for this slot; a refused one goes back instead of being lost.
    if (component && component != Slot(index)) ReturnToPool(index, component);
}

void Entity::ThrowMissing(int index) const {
    throw EcsException(
        "Cannot get component '" + _context->ComponentName(index) + "' from " + ToString() + "!",
        "You should check if an entity has the component before getting it.");
}

std::vector<IComponent*> Entity::GetComponents() const {
    std::vector<IComponent*> filled;
    _mask.ForEach([&](int i) { filled.push_back(Slot(i)); });
    return filled;
}

void Entity::ThrowRetained() const {
    throw EcsException("Entity is already retained by this owner: " + ToString(),
                       "An owner may retain an entity only once.");
}

void Entity::ThrowNotRetained() const {
    throw EcsException("Entity is not retained by this owner: " + ToString(),
                       "An owner can only release an entity it retains.");
}

bool Entity::IsRetainedBy(const void* owner) const {
    return InOwnerList(owner) || _context->HoldsEntity(owner, *this);
}

void Entity::ReleasedByAll() {
    _context->OnEntityReleased(*this);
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
        IComponent* previous = Slot(i);
        if (!previous) return;
        Slot(i) = nullptr;
        _mask.Clear(i);
        _context->OnComponentRemovedFromDying(*this, i, previous);
        ReturnFromSlot(i, previous);
    });
}

}  // namespace ecs
