#pragma once
// Base of everything the UI draws: a colour over a RectTransform, optionally hit by the pointer.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

class RectTransform;

// One UI vertex in screen pixels; uv is 0..1 across the graphic's sprite (or rectangle, or a rounded image's
// corner mask).
struct UiVertex {
    Float2 position{0.0f};
    Float2 uv{0.0f};
    Color color{1.0f};
};

// Drawn UI element. Adds a RectTransform to its object if missing. Raycast targets catch the pointer:
// they block world input beneath them and route clicks to the nearest Button or Toggle above them.
class Graphic : public Component {
  public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    RectTransform* GetRectTransform() const { return _rect; }
    // Whether the pointer at this screen point hits the graphic (its rectangle, by default).
    virtual bool HitTest(Float2 screenPoint) const;
    // Appends triangles (three vertices each) in screen pixels; nothing when there is nothing to see.
    virtual void AppendGeometry(std::vector<UiVertex>& triangles) const = 0;

  protected:
    Graphic() = default;
    Graphic(const Graphic& other);
    void Awake() override;
    // Appends the two triangles of the sub-rectangle u0..u1, v0..v1 of the rectangle.
    void AppendQuad(std::vector<UiVertex>& out, Float2 uvMin, Float2 uvMax) const;
    // Point at normalised coordinates (0,0 bottom-left to 1,1 top-right) of the corners GetWorldCorners
    // gives.
    static Float2 PointAt(const std::array<Float2, 4>& corners, Float2 uv);

  private:
    Color _color{1.0f};
    bool _raycastTarget = true;
    RectTransform* _rect = nullptr;
};

}  // namespace engine
