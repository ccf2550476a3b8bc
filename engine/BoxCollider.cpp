/*
 * Registers the box with the engine's physics world while it is attached, and marks it dirty there
 * when its center, size or object's transform changes. No bounds are computed here.
 */
#include "engine/BoxCollider.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics.hpp"
#include "engine/Scene.hpp"

namespace engine {

void BoxCollider::SetCenter(Float3 center) {
    _center = center;
    // Without a world the collider is unattached, and storing the value is enough.
    if (_world) _world->MarkDirty(this);
}

void BoxCollider::SetSize(Float3 size) {
    _size = size;
    if (_world) _world->MarkDirty(this);
}

void BoxCollider::Attached() {
    _world = &GetGameObject()->GetScene().GetEngine().GetPhysics();
    _boundsDirty = false;
    _world->Add(this);
    WantTransformEvents();
}

void BoxCollider::Detaching() {
    if (_world) _world->Remove(this);
    _world = nullptr;
}

void BoxCollider::OnTransformChanged() {
    if (_world) _world->MarkDirty(this);
}

}  // namespace engine
