/*
 * Finds the graphic's rectangle and builds hit tests and quads on it. Until Awake has run, hits
 * miss and AppendQuad adds nothing.
 */
#include "engine/Graphic.hpp"

#include "engine/GameObject.hpp"
#include "engine/RectTransform.hpp"

namespace engine {

// _rect stays null, so a copy never points at its source's rectangle; Awake finds its own.
Graphic::Graphic(const Graphic& other)
    : Component(other), _color(other._color), _raycastTarget(other._raycastTarget) {}

void Graphic::Awake() {
    _rect = GetGameObject()->GetComponent<RectTransform>();
    if (!_rect) _rect = GetGameObject()->AddComponent<RectTransform>();
}

bool Graphic::HitTest(Float2 screenPoint) const {
    return _rect && _rect->ContainsScreenPoint(screenPoint);
}

Float2 Graphic::PointAt(const std::array<Float2, 4>& c, Float2 uv) {
    // Two edges from c[0] span the rectangle, so c[2] is not needed: uv (0.5, 0.5) gives the
    // midpoint of c[1] and c[3].
    return c[0] + (c[3] - c[0]) * uv.x + (c[1] - c[0]) * uv.y;
}

void Graphic::AppendQuad(std::vector<UiVertex>& out, Float2 uvMin, Float2 uvMax) const {
    if (!_rect) return;
    const auto c = _rect->GetWorldCorners();
    auto vertex = [&](float u, float v) { return UiVertex{PointAt(c, {u, v}), {u, v}, _color}; };
    const UiVertex bl = vertex(uvMin.x, uvMin.y), tl = vertex(uvMin.x, uvMax.y);
    const UiVertex tr = vertex(uvMax.x, uvMax.y), br = vertex(uvMax.x, uvMin.y);
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

}  // namespace engine
