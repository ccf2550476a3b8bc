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
    Float3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Float3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Float3 LocalEulerAngles() const { return QuatToEuler(_localRotation); }
    void SetLocalEulerAngles(Float3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    Float3 LocalScale() const { return _localScale; }
    void SetLocalScale(Float3 s);

    Float3 Position() const;
    void SetPosition(Float3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Float3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(Float3 degrees) { SetRotation(EulerToQuat(degrees)); }
    // World scale ignoring skew from rotated, non-uniformly scaled parents.
    Float3 LossyScale() const;
    void SetLocalPositionAndRotation(Float3 p, Quat q);

    const Mat4& LocalToWorldMatrix() const;
    const Mat4& WorldToLocalMatrix() const;
    Float3 TransformPoint(Float3 p) const { return Float3(LocalToWorldMatrix() * Float4(p, 1.0f)); }
    Float3 InverseTransformPoint(Float3 p) const { return Float3(WorldToLocalMatrix() * Float4(p, 1.0f)); }
    Float3 TransformDirection(Float3 d) const { return Rotation() * d; }

    // Local +z, +x and +y in world space.
    Float3 Forward() const { return Rotation() * Float3(0, 0, 1); }
    Float3 Right() const { return Rotation() * Float3(1, 0, 0); }
    Float3 Up() const { return Rotation() * Float3(0, 1, 0); }
    // Turns +z towards `target`, keeping +y as close to `worldUp` as possible.
    void LookAt(Float3 target, Float3 worldUp = Float3(0, 1, 0));

    Transform* Parent() const { return _parent; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept. A parent inside
    // this object's own subtree throws std::invalid_argument.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Room for `count` children, so that parenting up to that many allocates nothing.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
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

    Float3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Float3 _localScale{1.0f};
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
