/*
 * Fits a UI root to the screen. Awake finds or adds the RectTransform and marks it as driven, then
 * Refresh derives a scale factor from the screen and reference sizes and writes the resulting
 * size, position and scale. A change to the reference, match or keep-visible setting reaches the
 * object only at the next Refresh.
 */
#include "engine/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/PortableMath.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Scene.hpp"

namespace engine {

// Leaves _rect null, because the copy must find the RectTransform of its own object in Awake.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      _referenceResolution(other._referenceResolution),
      _match(other._match),
      _keepReferenceVisible(other._keepReferenceVisible),
      _sortingOrder(other._sortingOrder) {}

std::unique_ptr<Component> Canvas::Clone() const {
    return std::unique_ptr<Component>(new Canvas(*this));
}

void Canvas::Attached() {
    GetGameObject()->GetScene().List<Canvas>().Add(this);
}

void Canvas::Detaching() {
    GetGameObject()->GetScene().List<Canvas>().Remove(this);
    // Undoes the mark set in Awake, so a RectTransform that stays behind is not left driven.
    if (_rect) _rect->_drivenByCanvas = false;
}

void Canvas::Awake() {
    _rect = GetGameObject()->GetComponent<RectTransform>();
    if (!_rect) _rect = GetGameObject()->AddComponent<RectTransform>();
    _rect->_drivenByCanvas = true;
    Refresh();
}

void Canvas::SetReferenceResolution(Float2 r) {
    // A zero or negative reference has no meaning; keep the last good one.
    if (r.x > 0.0f && r.y > 0.0f && std::isfinite(r.x) && std::isfinite(r.y)) _referenceResolution = r;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (std::isfinite(match)) _match = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ScaleFactorFor(Float2 screen, Float2 reference, float match) {
    // Written as a negated test so that NaN sizes also end up with scale 1.
    if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
    const float w = portable::Log2(screen.x / reference.x);
    const float h = portable::Log2(screen.y / reference.y);
    // A 2160x1920 screen against 1080x1920 gives w = 1 and h = 0, so match 0 scales by 2, match 1
    // by 1 and match 0.5 by about 1.41.
    return portable::Exp2(w + (h - w) * match);
}

Float2 Canvas::ScreenSize() const {
    // With no engine running, the screen is taken to equal the reference, which gives a scale of
    // 1.
    if (!Engine::HasCurrent()) return _referenceResolution;
    const ScreenMetrics& s = Engine::Current().GetScreen();
    return {float(s.width), float(s.height)};
}

float Canvas::ScaleFactor() const {
    const Float2 screen = ScreenSize();
    const float scale = ScaleFactorFor(screen, _referenceResolution, _match);
    if (!_keepReferenceVisible || !(screen.x > 0.0f && screen.y > 0.0f)) return scale;
    const Float2 r = _referenceResolution;
    // The smallest ratio wins. A 540x1920 screen against 1080x1920 with match 1 drops from 1 to
    // 0.5, so the full 1080 units of width still fit.
    return std::min({scale, screen.x / r.x, screen.y / r.y});
}

Float2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

void Canvas::Refresh() {
    if (!_rect) return;
    const Float2 screen = ScreenSize();
    const float scale = ScaleFactor();
    // Size times scale equals the screen: 2160x3840 pixels at scale 2 make 1080x1920 units,
    // centered at pixel (1080, 1920).
    const Float2 size = screen / scale;
    _rect->_anchorMin = _rect->_anchorMax = Float2(0.0f);
    _rect->_pivot = Float2(0.5f);
    _rect->_anchoredPosition = Float2(0.0f);
    _rect->_sizeDelta = size;
    Transform* t = GetTransform();
    // Only touch the Transform on a change, so a still screen never marks the UI tree dirty.
    const Float3 position(screen * 0.5f, 0.0f), scaling(scale, scale, 1.0f);
    if (t->LocalPosition() != position) t->SetLocalPosition(position);
    if (t->LocalScale() != scaling) t->SetLocalScale(scaling);
    if (t->LocalRotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f)) t->SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace engine
