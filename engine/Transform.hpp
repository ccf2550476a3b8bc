#pragma once
// Placement of a scene object in its parent's space, with the world matrix cached behind dirty flags.

#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

// Position, rotation and scale relative to the parent, plus the hierarchy links. Every GameObject has one.
// Euler helpers use the order of EulerToQuat (z, then x, then y).
class Transform final : public Component {
  public:
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return QuatToEuler(_localRotation); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    // World scale ignoring skew from rotated, non-uniformly scaled parents.
    Vec3 LossyScale() const;
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    const Mat4& LocalToWorldMatrix() const;
    const Mat4& WorldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f)); }
    Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocalMatrix() * Vec4(p, 1.0f)); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }

    // Local +z, +x and +y in world space.
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    // Turns +z towards `target`, keeping +y as close to `worldUp` as possible.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

    Transform* Parent() const { return _parent; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept. A parent inside
    // this object's own subtree throws std::invalid_argument.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }
    // Direct child by object name, else nullptr.
    Transform* Find(const std::string& name) const;
    bool IsChildOf(const Transform* ancestor) const;

  private:
    friend class GameObject;
    friend class Scene;

    explicit Transform(GameObject* owner);
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    // Invariant: a clean transform has clean ancestors, so a dirty one has dirty descendants.
    mutable Mat4 _localToWorld{1.0f};
    mutable Mat4 _worldToLocal{1.0f};
    mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _worldDirty = false;
    mutable bool _inverseDirty = false;
};

}  // namespace engine
