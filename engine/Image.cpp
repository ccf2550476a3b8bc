#include "engine/Image.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/RectTransform.hpp"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the centre of the unit square at `degrees` leaves the square.
Float2 SquareEdge(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const Float2 dir(std::cos(r), std::sin(r));
    const float t = 0.5f / std::max(std::fabs(dir.x), std::fabs(dir.y));
    return Float2(0.5f) + dir * t;
}

}  // namespace

std::unique_ptr<Component> Image::Clone() const {
    return std::unique_ptr<Component>(new Image(*this));
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::AppendGeometry(std::vector<UiVertex>& out) const {
    if (!GetRectTransform()) return;
    if (_type == Type::Simple) return AppendQuad(out, {0, 0}, {1, 1});
    if (_fillAmount <= 0.0f) return;
    const float f = _fillAmount;
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            return _fillOrigin == 1 ? AppendQuad(out, {1 - f, 0}, {1, 1}) : AppendQuad(out, {0, 0}, {f, 1});
        case FillMethod::Vertical:
            return _fillOrigin == 1 ? AppendQuad(out, {0, 1 - f}, {1, 1}) : AppendQuad(out, {0, 0}, {1, f});
        case FillMethod::Radial360:
            return f >= 1.0f ? AppendQuad(out, {0, 0}, {1, 1}) : AppendRadial(out);
    }
}

void Image::AppendRadial(std::vector<UiVertex>& out) const {
    // A fan from the centre, broken at the square's corners so every piece is a straight-edged triangle.
    static constexpr std::array<float, 4> kStarts{-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStarts[std::clamp(_fillOrigin, 0, 3)];
    const float sweep = _fillAmount * 360.0f;
    const float sign = _fillClockwise ? -1.0f : 1.0f;

    std::array<float, 6> steps{};
    int n = 0;
    steps[n++] = 0.0f;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float d = std::fmod(sign * (corner - start), 360.0f);
        if (d < 0) d += 360.0f;
        if (!(d > 0.0f && d < sweep)) continue;
        // Insertion keeps the few corner angles in order without a general sort over the array.
        int i = n++;
        for (; i > 1 && steps[i - 1] > d; --i)
            steps[i] = steps[i - 1];
        steps[i] = d;
    }
    steps[n++] = sweep;

    const Color color = GetColor();
    const auto corners = GetRectTransform()->GetWorldCorners();
    auto vertex = [&](Float2 uv) { return UiVertex{PointAt(corners, uv), uv, color}; };
    const UiVertex centre = vertex(Float2(0.5f));
    for (int i = 0; i + 1 < n; ++i) {
        out.push_back(centre);
        out.push_back(vertex(SquareEdge(start + sign * steps[i])));
        out.push_back(vertex(SquareEdge(start + sign * steps[i + 1])));
    }
}

}  // namespace engine
