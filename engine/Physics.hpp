#pragma once
// Ray casts against box colliders, and the static Physics facade.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

class BoxCollider;
class GameObject;
class Transform;

constexpr int kAllLayers = -1;

// What a ray cast hit. distance is along the ray from its origin.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Float3 point{0.0f};
    Float3 normal{0.0f};
    float distance = 0.0f;
};

// Every attached box collider, with world bounding spheres kept for a cheap first test.
class PhysicsWorld {
  public:
    // Nearest hit among enabled colliders of active, not destroyed objects whose layer bit is in layerMask.
    // A ray starting inside a box does not hit that box.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 int layerMask = kAllLayers);
    std::size_t ColliderCount() const { return _colliders.size(); }

  private:
    friend class BoxCollider;

    void Add(BoxCollider* collider);
    void Remove(BoxCollider* collider);
    void MarkDirty(BoxCollider* collider);
    void Sync();
    void UpdateBounds(std::size_t index);

    std::vector<BoxCollider*> _colliders;
    // Bounding spheres, one entry per collider, laid out for a tight loop.
    std::vector<float> _cx, _cy, _cz, _radius;
    std::vector<std::uint8_t> _near;  // scratch: bounding-sphere result per collider
    std::vector<std::uint32_t> _dirty;
};

// Static access to the current engine's physics.
class Physics {
  public:
    static bool Raycast(const Ray& ray, RaycastHit& hit, int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
};

}  // namespace engine
