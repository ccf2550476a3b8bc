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
    explicit BoxCollider(Vec3 size, Vec3 center = Vec3(0.0f)) : _center(center), _size(size) {}
    BoxCollider(const BoxCollider& other) : Component(other), _center(other._center), _size(other._size) {}

    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
    void OnTransformChanged() override;

  private:
    friend class PhysicsWorld;

    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
    PhysicsWorld* _world = nullptr;
    bool _boundsDirty = false;
};

}  // namespace engine
