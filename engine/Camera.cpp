/*
 * Converts between screen pixels, world space and clip space for a camera. The conversions go
 * through normalized coordinates running from -1 to 1 across the screen, scaled by the aspect
 * ratio and either the orthographic size or the tangent of half the field of view. Screen size is
 * read from the engine on each call, so the camera must be attached to an object in a scene.
 * Attached cameras also join a scene list, which Main searches.
 */
#include "engine/Camera.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/PortableMath.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

const ScreenMetrics& ScreenOf(const Camera& c) {
    return c.GetGameObject()->GetScene().GetEngine().GetScreen();
}

}  // namespace

float Camera::Aspect() const {
    const ScreenMetrics& s = ScreenOf(*this);
    // A screen without height counts as square, which avoids a division by zero.
    return s.height > 0 ? float(s.width) / float(s.height) : 1.0f;
}

Ray Camera::ScreenPointToRay(Float2 px) const {
    const ScreenMetrics& s = ScreenOf(*this);
    // Pixel 270 on a 1080-wide screen gives 0.25 * 2 - 1 = -0.5. An empty screen maps to the
    // center.
    const float nx = s.width > 0 ? px.x / float(s.width) * 2.0f - 1.0f : 0.0f;
    const float ny = s.height > 0 ? px.y / float(s.height) * 2.0f - 1.0f : 0.0f;
    const Transform* t = GetTransform();
    const Quat rotation = t->Rotation();
    const Float3 position = t->Position();
    const float aspect = Aspect();
    if (orthographic) {
        // Orthographic rays are parallel: the pixel moves the origin, and the direction stays the
        // camera's forward axis.
        const Float3 local(nx * orthographicSize * aspect, ny * orthographicSize, nearClipPlane);
        return Ray(position + rotation * local, rotation * Float3(0, 0, 1));
    }
    const float tanHalf = portable::Tan(glm::radians(fieldOfView) * 0.5f);
    // Local z is 1, so multiplying by nearClipPlane puts the origin exactly on the near plane.
    const Float3 dir(nx * tanHalf * aspect, ny * tanHalf, 1.0f);
    return Ray(position + rotation * (dir * nearClipPlane), rotation * dir);
}

Float3 Camera::WorldToScreenPoint(Float3 world) const {
    const ScreenMetrics& s = ScreenOf(*this);
    const Transform* t = GetTransform();
    // Only rotation and position are undone; the scale of the camera's object is not applied in
    // either direction.
    const Float3 local = glm::inverse(t->Rotation()) * (world - t->Position());
    const float aspect = Aspect();
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect);
        ny = local.y / orthographicSize;
    } else {
        const float tanHalf = portable::Tan(glm::radians(fieldOfView) * 0.5f);
        // Keeps a point in the camera's plane from dividing by zero. Points behind the camera keep
        // their negative z and come out mirrored, so callers should check the returned z before
        // using x and y.
        const float z = std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
        nx = local.x / (z * tanHalf * aspect);
        ny = local.y / (z * tanHalf);
    }
    return Float3((nx + 1.0f) * 0.5f * float(s.width), (ny + 1.0f) * 0.5f * float(s.height), local.z);
}

Float3 Camera::ScreenToWorldPoint(Float3 screen) const {
    const ScreenMetrics& s = ScreenOf(*this);
    const float nx = s.width > 0 ? screen.x / float(s.width) * 2.0f - 1.0f : 0.0f;
    const float ny = s.height > 0 ? screen.y / float(s.height) * 2.0f - 1.0f : 0.0f;
    const float aspect = Aspect();
    Float3 local;
    if (orthographic) {
        local = Float3(nx * orthographicSize * aspect, ny * orthographicSize, screen.z);
    } else {
        const float tanHalf = portable::Tan(glm::radians(fieldOfView) * 0.5f);
        // Multiplying by the depth undoes the perspective division. With a 90 degree field of
        // view, ny = 0.5 and depth 10 give a local y of 5.
        local = Float3(nx * tanHalf * aspect * screen.z, ny * tanHalf * screen.z, screen.z);
    }
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * local;
}

Mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return portable::Perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// Needs a current engine. A tagged camera returns at once, while the first usable untagged one is
// kept until the whole list has been searched.
Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (Camera* c : Engine::Current().GetScene().List<Camera>()) {
        if (!c->IsActiveAndEnabled() || c->GetGameObject()->IsDestroyed()) continue;
        if (c->GetGameObject()->Tag() == "MainCamera") return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

void Camera::Attached() {
    GetGameObject()->GetScene().List<Camera>().Add(this);
}
void Camera::Detaching() {
    GetGameObject()->GetScene().List<Camera>().Remove(this);
}

}  // namespace engine
