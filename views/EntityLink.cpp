/*
 * Ties one entity to a scene object, holding a reference to the entity for as long as the link
 * lasts.
 */
#include "views/EntityLink.hpp"

#include "ecs/framework/Entity.hpp"
#include "ecs/framework/Errors.hpp"
#include "engine/GameObject.hpp"

void EntityLink::Link(ecs::Entity* entity) {
    // Relinking needs an Unlink first, or the old entity's reference would never be released.
    if (_entity) {
        throw ecs::EcsException("Cannot link " + GetGameObject()->Name() + " to " + entity->ToString() + "!",
                                "It is already linked to " + _entity->ToString() + ".");
    }
    entity->Retain(this);
    _entity = entity;
}

void EntityLink::Unlink() {
    if (!_entity) return;
    ecs::Entity* entity = _entity;
    // Cleared before the release, which may drop the last reference, so no stale pointer stays
    // behind.
    _entity = nullptr;
    entity->Release(this);
}

EntityLink& EntityLink::Of(engine::GameObject* object) {
    if (auto* link = object->GetComponent<EntityLink>()) return *link;
    return *object->AddComponent<EntityLink>();
}

void LinkObject(engine::GameObject* object, ecs::Entity* entity) {
    EntityLink::Of(object).Link(entity);
}

void UnlinkObject(engine::GameObject* object) {
    if (auto* link = object->GetComponent<EntityLink>()) link->Unlink();
}
