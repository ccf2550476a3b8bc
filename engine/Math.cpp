#include "engine/Math.hpp"
#include "engine/PortableMath.hpp"

#include <cmath>

namespace engine {

namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of tiny negatives lands on 360 after the shift.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quat EulerToQuat(Float3 degrees) {
    const Float3 r = glm::radians(degrees);
    const Quat qx = portable::AngleAxis(r.x, Float3(1, 0, 0));
    const Quat qy = portable::AngleAxis(r.y, Float3(0, 1, 0));
    const Quat qz = portable::AngleAxis(r.z, Float3(0, 0, 1));
    return qy * qx * qz;
}

Float3 QuatToEuler(const Quat& q) {
    // Rotation matrix of qy * qx * qz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = portable::Asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = portable::Atan2(m[2][0], m[2][2]);
        z = portable::Atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z turn into y.
        y = portable::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Ray::Ray(Float3 o, Float3 d) : origin(o) {
    const float len = glm::length(d);
    direction = len > 0.0f && std::isfinite(len) ? d / len : Float3(0.0f, 0.0f, 1.0f);
}

}  // namespace engine
