#pragma once
// Camera component: projection settings and conversions between screen pixels and the world.
//
// World axes: x right, y up, z forward; a camera looks along its local +z with +y up. Screen points are
// pixels with the origin at the bottom-left corner and y up; the camera covers the whole screen.

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

// Perspective (vertical fieldOfView in degrees) or orthographic (orthographicSize = half the view height
// in world units) projection.
class Camera final : public Component {
  public:
    Camera() = default;
    Camera(const Camera& other)
        : Component(other),
          orthographic(other.orthographic),
          fieldOfView(other.fieldOfView),
          orthographicSize(other.orthographicSize),
          nearClipPlane(other.nearClipPlane),
          farClipPlane(other.farClipPlane),
          backgroundColor(other.backgroundColor),
          depth(other.depth),
          screenShift(other.screenShift) {}

    bool orthographic = false;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    int depth = 0;  // draw order among cameras, lower first
    // Moves the scene's picture (not the UI's) by this much, in screen heights, x right and y up: a shake
    // that keeps the picture itself, so its pixels can be reused. Drawn in whole pixels; input ignores it.
    Float2 screenShift{0.0f};

    // Width over height of the current screen.
    float Aspect() const;
    // Ray from the near plane through the pixel.
    Ray ScreenPointToRay(Float2 screenPixel) const;
    Ray ScreenPointToRay(Float3 screenPixel) const { return ScreenPointToRay(Float2(screenPixel)); }
    // x, y in pixels; z = distance in front of the camera along its forward axis.
    Float3 WorldToScreenPoint(Float3 world) const;
    // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    Float3 ScreenToWorldPoint(Float3 screen) const;

    // Camera space (+z forward) to clip space, OpenGL depth range; the renderer flips z for its view space.
    Mat4 ProjectionMatrix() const;

    // First enabled camera tagged "MainCamera" on an active object; else the first enabled active camera;
    // else null.
    static Camera* Main();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
};

}  // namespace engine
