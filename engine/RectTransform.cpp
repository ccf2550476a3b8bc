/*
 * Turns anchors, pivot, offset and size into the local position of the object's Transform, and
 * reads outside moves of that Transform back into the offset. Each setter first calls Refresh,
 * which updates the parent chain and adopts such moves, then changes its fields and calls Apply to
 * push the new position. _written holds the last pushed position and is the baseline that tells an
 * outside move from a layout change. Rectangles driven by a Canvas leave their placement to it.
 */
#include "engine/RectTransform.hpp"

#include <cmath>

#include "engine/Canvas.hpp"
#include "engine/GameObject.hpp"

namespace engine {

// _written, _hasWritten and _drivenByCanvas keep their defaults, so the copy's first Refresh
// places it from the layout and does not mistake its Transform's position for a move.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      _anchorMin(other._anchorMin),
      _anchorMax(other._anchorMax),
      _pivot(other._pivot),
      _anchoredPosition(other._anchoredPosition),
      _sizeDelta(other._sizeDelta) {}

std::unique_ptr<Component> RectTransform::Clone() const {
    // Take in any outside move of the Transform first, so the copy lands where the original is.
    const_cast<RectTransform*>(this)->Refresh();
    // The copy constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Component>(new RectTransform(*this));
}

void RectTransform::SetAnchorMin(Float2 v) {
    Refresh();
    _anchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(Float2 v) {
    Refresh();
    _anchorMax = v;
    Apply();
}
void RectTransform::SetAnchors(Float2 min, Float2 max) {
    Refresh();
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}
void RectTransform::SetPivot(Float2 v) {
    Refresh();
    _pivot = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Float2 v) {
    // Adopt any outside move of the Transform first, so it is replaced rather than added on later.
    Refresh();
    _anchoredPosition = v;
    Apply();
}
void RectTransform::SetSizeDelta(Float2 v) {
    Refresh();
    _sizeDelta = v;
    Apply();
}
void RectTransform::StretchToParent() {
    Refresh();
    _anchorMin = Float2(0.0f);
    _anchorMax = Float2(1.0f);
    _sizeDelta = Float2(0.0f);
    _anchoredPosition = Float2(0.0f);
    Apply();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* t = GetTransform();
    const Transform* parent = t ? t->Parent() : nullptr;
    return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    const Rect p = ParentLocalRect();
    // Under a parent 200 wide, anchors 0.25 to 0.75 span 100; a sizeDelta of 20 makes the width
    // 120, and pivot 0.5 puts the left edge at -60.
    const Float2 span =
        _drivenByCanvas ? Float2(0.0f) : Float2(p.width, p.height) * (_anchorMax - _anchorMin);
    const Float2 size = span + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    if (_drivenByCanvas || !GetTransform()) return;
    const Rect p = ParentLocalRect();
    const Float2 origin(p.x, p.y), extent(p.width, p.height);
    const Float2 minCorner = origin + extent * _anchorMin;
    const Float2 maxCorner = origin + extent * _anchorMax;
    // With a parent from x = -100 to 100, anchors 0 and 1, pivot 0.25 and an offset of 10, the
    // target is -100 + 200 * 0.25 + 10 = -40.
    const Float2 target = minCorner + (maxCorner - minCorner) * _pivot + _anchoredPosition;
    Transform* t = GetTransform();
    const Float3 current = t->LocalPosition();
    if (current.x != target.x || current.y != target.y) t->SetLocalPosition({target.x, target.y, current.z});
    _written = target;
    _hasWritten = true;
}

void RectTransform::Refresh() {
    Transform* t = GetTransform();
    if (!t) return;
    if (_drivenByCanvas) {
        if (auto* canvas = GetGameObject()->GetComponent<Canvas>()) canvas->Refresh();
        return;
    }
    if (RectTransform* parent = ParentRect()) parent->Refresh();
    const Float3 current = t->LocalPosition();
    // Pushed to x = 40 but found at 55, the offset grows by 15, so Apply keeps the move where it
    // would otherwise undo it.
    if (_hasWritten && (current.x != _written.x || current.y != _written.y))
        _anchoredPosition += Float2(current.x, current.y) - _written;
    Apply();
}

std::array<Float2, 4> RectTransform::GetWorldCorners() const {
    const_cast<RectTransform*>(this)->Refresh();
    const Rect r = GetRect();
    const Mat4& m = GetTransform()->LocalToWorldMatrix();
    auto world = [&m](float x, float y) { return Float2(m * Float4(x, y, 0.0f, 1.0f)); };
    return {world(r.x, r.y), world(r.x, r.y + r.height), world(r.x + r.width, r.y + r.height),
            world(r.x + r.width, r.y)};
}

Float2 RectTransform::ScreenCenter() const {
    const auto c = GetWorldCorners();
    // Opposite corners average to the centre under rotation and scale too.
    return (c[0] + c[2]) * 0.5f;
}

bool RectTransform::ContainsScreenPoint(Float2 point) const {
    const auto c = GetWorldCorners();
    // Solve point = c0 + a*u + b*v over the two edge vectors; inside when a and b are both in [0, 1].
    const Float2 u = c[3] - c[0], v = c[1] - c[0], d = point - c[0];
    const float det = u.x * v.y - u.y * v.x;
    // Written as a negated comparison so that a NaN determinant is rejected along with a near-zero
    // one, before the divisions.
    if (!(std::fabs(det) > 1e-6f)) return false;
    const float a = (d.x * v.y - d.y * v.x) / det;
    const float b = (u.x * d.y - u.y * d.x) / det;
    return a >= 0.0f && a <= 1.0f && b >= 0.0f && b <= 1.0f;
}

}  // namespace engine
