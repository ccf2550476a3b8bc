#pragma once
// Trigonometry, exponentials and logarithms that give the same bits on every platform. The C library's
// versions differ in the last bit between glibc and the browser's libc, and wherever game state depends on
// them (tweens, cameras, rotations, the UI scale) one seed must still play one game. Built from + - * / and
// sqrt only, which IEEE 754 rounds the same everywhere; accurate to about one float ulp.

#include "engine/Math.hpp"

namespace engine::portable {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
double Exp2(double x);
double Log2(double x);

inline float Sin(float x) {
    return float(Sin(double(x)));
}
inline float Cos(float x) {
    return float(Cos(double(x)));
}
inline float Tan(float x) {
    return float(Tan(double(x)));
}
inline float Atan2(float y, float x) {
    return float(Atan2(double(y), double(x)));
}
inline float Asin(float x) {
    return float(Asin(double(x)));
}
inline float Acos(float x) {
    return float(Acos(double(x)));
}
inline float Exp2(float x) {
    return float(Exp2(double(x)));
}
inline float Log2(float x) {
    return float(Log2(double(x)));
}

// glm::angleAxis, glm::perspective and glm::slerp on the functions above.
Quat AngleAxis(float radians, Float3 axis);
Mat4 Perspective(float fovyRadians, float aspect, float zNear, float zFar);
Quat Slerp(const Quat& from, const Quat& to, float t);

}  // namespace engine::portable
