#pragma once
// Vector, quaternion, ray and rectangle types the engine and the game speak in (glm underneath).
// These are the only aliases of glm's types; core/Types.hpp brings them into the game's namespace.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Int2 = glm::ivec2;  // cells and offsets on a grid: x = column, y = row
using Int3 = glm::ivec3;
using Float2 = glm::vec2;
using Float3 = glm::vec3;  // world positions, scales, Euler angles in degrees
using Float4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a

// Euler angles are in degrees and applied z first, then x, then y, about the parent's axes:
// q = qy * qx * qz. Reading them back gives each angle in [0, 360).
Quat EulerToQuat(Float3 degrees);
Float3 QuatToEuler(const Quat& q);

// A half line; the direction is normalised on construction.
struct Ray {
    Float3 origin{0.0f};
    Float3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Float3 o, Float3 d);
    Float3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

}  // namespace engine
