#pragma once
// Anchored rectangle layout for UI objects, on top of the object's Transform.

#include <array>
#include <memory>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

// A rectangle placed relative to its parent's rectangle. Sizes and positions are canvas units; the Canvas
// scales them to screen pixels. Scale and rotation are the object's Transform (so every transform tween works
// on UI too); the rectangle keeps the Transform's local position in step with anchoredPosition, both ways:
// moving the Transform moves anchoredPosition by the same amount.
//
// The anchor reference point is lerp(parent corner at anchorMin, parent corner at anchorMax, pivot);
// anchoredPosition is the pivot's offset from it; the size is the anchors' span plus sizeDelta. A parent
// without a RectTransform counts as an empty rectangle at its origin.
class RectTransform final : public Component {
  public:
    RectTransform() = default;

    Float2 AnchorMin() const { return _anchorMin; }
    Float2 AnchorMax() const { return _anchorMax; }
    Float2 Pivot() const { return _pivot; }
    Float2 AnchoredPosition() const { return _anchoredPosition; }
    Float2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Float2 v);
    void SetAnchorMax(Float2 v);
    // Both anchors at once (a point anchor when min == max).
    void SetAnchors(Float2 min, Float2 max);
    void SetPivot(Float2 v);
    void SetAnchoredPosition(Float2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, AnchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({AnchoredPosition().x, y}); }
    void SetSizeDelta(Float2 v);
    // Stretches over the whole parent (anchors 0..1, no margins).
    void StretchToParent();

    // Own rectangle in local space (origin at the pivot), canvas units.
    Rect GetRect() const;
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Float2, 4> GetWorldCorners() const;
    Float2 ScreenCenter() const;
    // Honours rotation and scale; a collapsed rectangle contains nothing.
    bool ContainsScreenPoint(Float2 point) const;

    RectTransform* ParentRect() const;
    // Brings this rectangle's Transform (and its ancestors') up to date with the layout.
    void Refresh();

    std::unique_ptr<Component> Clone() const override;

  private:
    friend class Canvas;
    friend class UiSystem;

    RectTransform(const RectTransform& other);
    // One layout step, assuming the parent is up to date.
    void Apply();
    Rect ParentLocalRect() const;

    Float2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f};
    Float2 _anchoredPosition{0.0f}, _sizeDelta{100.0f};
    Float2 _written{0.0f};  // local position last pushed into the Transform
    bool _hasWritten = false;
    bool _drivenByCanvas = false;
};

}  // namespace engine
