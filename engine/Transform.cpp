/*
 * Stores placement relative to the parent and derives the world matrix only when someone asks for
 * it. Local setters end in MarkDirty, which flags the subtree; world readers go through
 * UpdateWorld, which refreshes the ancestors first. World setters convert into the parent's space
 * and then use the local ones. A transform is linked either in its parent's child list or among
 * the scene's roots, and SetParent moves it between them.
 */
#include "engine/Transform.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

float SafeDivide(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

}  // namespace

Transform::Transform(GameObject* owner) {
    _gameObject = owner;
}

void Transform::SetLocalPosition(Float3 p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    const float len = glm::length(q);
    // mat4_cast expects a unit quaternion, so the input is normalized; one of zero length becomes
    // the identity.
    _localRotation = len > 0.0f ? q / len : Quat(1, 0, 0, 0);
    MarkDirty();
}

void Transform::SetLocalScale(Float3 s) {
    _localScale = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Float3 p, Quat q) {
    // Stored without a MarkDirty of its own, because SetLocalRotation marks both changes at once.
    _localPosition = p;
    SetLocalRotation(q);
}

Float3 Transform::Position() const {
    return Float3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(Float3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

Float3 Transform::LossyScale() const {
    Float3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent)
        s *= p->_localScale;
    return s;
}

const Mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

const Mat4& Transform::WorldToLocalMatrix() const {
    UpdateWorld();
    // The inverse has its own flag, so callers that need only the forward matrix do not pay for
    // it.
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseDirty = false;
    }
    return _worldToLocal;
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    Mat4 local = glm::mat4_cast(_localRotation);
    // Scaling the rotation's columns applies scale first, then rotation, then translation.
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = Float4(_localPosition, 1.0f);
    if (_parent) {
        _localToWorld = _parent->LocalToWorldMatrix() * local;
        // The parent's _worldRotation can be read directly only because LocalToWorldMatrix() on
        // the line before has refreshed it.
        _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
    _inverseDirty = true;
}

void Transform::MarkDirty() {
    if (_worldDirty) return;  // descendants are dirty already
    _worldDirty = true;
    if (_gameObject->_transformListeners > 0) _gameObject->NotifyTransformChanged();
    for (Transform* child : _children)
        child->MarkDirty();
}

void Transform::LookAt(Float3 target, Float3 worldUp) {
    const Float3 forward = target - Position();
    if (glm::length(forward) <= 0.0f) return;
    Float3 f = glm::normalize(forward);
    Float3 r = glm::cross(worldUp, f);
    // When the target lies along worldUp the cross product vanishes, so world z stands in for it,
    // and plain x if the direction is along z as well.
    if (glm::length(r) < 1e-6f) r = glm::cross(Float3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Float3(1, 0, 0);
    r = glm::normalize(r);
    const Float3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform itself, which is how SetParent also rejects an object as its own
    // parent.
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* child : _children) {
        if (child->GetGameObject()->Name() == name) return child;
    }
    return nullptr;
}

// Leaves the transform in neither list and its cached matrix untouched; SetParent links it again
// and marks it dirty.
void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        _gameObject->GetScene().RemoveRoot(this);
    }
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        throw std::invalid_argument("SetParent: \"" + _gameObject->Name() +
                                    "\" cannot become a child of itself");
    }
    // World placement must be read before detaching, while the old parent still defines it.
    const Float3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Float3 worldScale = LossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    } else {
        _gameObject->GetScene().AddRoot(this);
    }
    _worldDirty = false;  // force MarkDirty to walk the subtree again
    MarkDirty();

    if (worldPositionStays) {
        if (parent) {
            const Float3 ps = parent->LossyScale();
            // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An
            // axis where the parent's scale is 0 gets 0.
            _localScale = Float3(SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                                 SafeDivide(worldScale.z, ps.z));
        } else {
            _localScale = worldScale;
        }
        MarkDirty();
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    _gameObject->RefreshActiveInHierarchy();
}

}  // namespace engine
