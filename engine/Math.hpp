#pragma once
// Vector, quaternion, ray and rectangle types the engine speaks in (glm underneath).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a

// Euler angles are in degrees and applied z first, then x, then y, about the parent's axes:
// q = qy * qx * qz. Reading them back gives each angle in [0, 360).
Quat EulerToQuat(Vec3 degrees);
Vec3 QuatToEuler(const Quat& q);

// A half line; the direction is normalised on construction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Vec3 o, Vec3 d);
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

}  // namespace engine
