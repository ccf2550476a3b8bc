#pragma once
// Binds a scene object to an entity and keeps the entity object alive until unlinked.

#include <memory>

#include "engine/Component.hpp"

namespace ecs {
class Entity;
}
namespace engine {
class GameObject;
}

// The engine link of a scene object: at most one entity at a time, retained while linked.
class EntityLink final : public engine::Component {
  public:
    ecs::Entity* Entity() const { return _entity; }

    // Throws ecs::EcsException when the object is already linked.
    void Link(ecs::Entity* entity);
    // Releases the entity; nothing when not linked.
    void Unlink();

    // The link of `object`, added on first use.
    static EntityLink& Of(engine::GameObject* object);

    // A copied object starts unlinked.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<EntityLink>(); }

  private:
    ecs::Entity* _entity = nullptr;
};

// Shorthands used by every view: link and unlink the view's own scene object.
void LinkObject(engine::GameObject* object, ecs::Entity* entity);
void UnlinkObject(engine::GameObject* object);
