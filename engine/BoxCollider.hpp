#pragma once
// Box collider: a box in its object's local space that ray casts can hit.

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

class PhysicsWorld;

// Axis-aligned box in the object's local space (so it turns and scales with the object).
class BoxCollider final : public Component {
  public:
    BoxCollider() = default;
    explicit BoxCollider(Float3 size, Float3 center = Float3(0.0f)) : _center(center), _size(size) {}
    BoxCollider(const BoxCollider& other) : Component(other), _center(other._center), _size(other._size) {}

    Float3 Center() const { return _center; }
    void SetCenter(Float3 center);
    Float3 Size() const { return _size; }
    void SetSize(Float3 size);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
    void OnTransformChanged() override;

  private:
    friend class PhysicsWorld;

    Float3 _center{0.0f};
    Float3 _size{1.0f};
    PhysicsWorld* _world = nullptr;
    bool _boundsDirty = false;
};

}  // namespace engine
