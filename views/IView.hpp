#pragma once
// The contract of every view class: bind to a game entity, expose the scene transform.

namespace engine {
class Transform;
}
class GameEntity;

// A scene-side view bound to one game entity; game code reaches the view's object through GetTransform().
class IView {
  public:
    virtual ~IView() = default;
    virtual void Link(GameEntity* entity) = 0;
    virtual engine::Transform* GetTransform() const = 0;
};
