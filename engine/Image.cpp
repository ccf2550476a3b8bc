#include "engine/Image.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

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
    // A rounded bar grows as a shorter rounded bar, so its ends stay round.
    const auto part = [&](Float2 lo, Float2 hi) {
        Rounded() ? AppendRounded(out, lo, hi) : AppendQuad(out, lo, hi);
    };
    if (_type == Type::Simple) return part({0, 0}, {1, 1});
    if (_fillAmount <= 0.0f) return;
    const float f = _fillAmount;
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            return _fillOrigin == 1 ? part({1 - f, 0}, {1, 1}) : part({0, 0}, {f, 1});
        case FillMethod::Vertical:
            return _fillOrigin == 1 ? part({0, 1 - f}, {1, 1}) : part({0, 0}, {1, f});
        case FillMethod::Radial360:
            return f >= 1.0f ? AppendQuad(out, {0, 0}, {1, 1}) : AppendRadial(out);
    }
}

void Image::AppendRounded(std::vector<UiVertex>& out, Float2 uvMin, Float2 uvMax) const {
    const RectTransform* rect = GetRectTransform();
    const auto corners = rect->GetWorldCorners();
    const Rect local = rect->GetRect();
    // Screen pixels along the rectangle's own axes, which may be rotated or scaled.
    const float across = glm::length(corners[3] - corners[0]), down = glm::length(corners[1] - corners[0]);
    if (local.width <= 0.0f || local.height <= 0.0f || across < 1.0f || down < 1.0f) return;
    const float perUnit = across / local.width;
    const Float2 size((uvMax.x - uvMin.x) * across, (uvMax.y - uvMin.y) * down);
    if (size.x < 0.5f || size.y < 0.5f) return;
    const auto at = [&](Float2 px) {  // pixels from the part's bottom-left to a point on screen
        const Float2 uv(uvMin.x + px.x / across, uvMin.y + px.y / down);
        return UiVertex{PointAt(corners, uv), uv, {}};
    };
    const Color base = GetColor();
    const float lip = std::min(_surface.lip * perUnit, size.y * 0.25f);
    // Lighter towards the top by mixing in white and darker towards the bottom by scaling, so the hue
    // stays the colour's own all the way down.
    const auto shaded = [&](float y, float bottom, float top, float scale) {
        const float u =
            top > bottom ? std::clamp(2.0f * (y - bottom) / (top - bottom) - 1.0f, -1.0f, 1.0f) : 0.0f;
        Color c = base * scale;
        if (u > 0.0f) {
            const float w = _surface.shade * 0.35f * u;
            c = c + (Color(1.0f) - c) * w;
        } else {
            c = c * (1.0f + _surface.shade * 0.5f * u);
        }
        c.a = base.a;
        return c;
    };
    // One rounded shape from y0 to y1: a fan from its middle, then a pixel-wide ring fading out.
    const auto shape = [&](float y0, float y1, float scale) {
        const Float2 lo(0.0f, y0), hi(size.x, y1);
        const float r = std::min(_surface.radius * perUnit, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
        const int steps = std::clamp(int(r / 4.0f), 2, 8);  // per quarter turn
        constexpr int kMaxPoints = 4 * 9;
        std::array<Float2, kMaxPoints> rim{}, normal{};
        int n = 0;
        const Float2 centres[4] = {
            {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}, {hi.x - r, lo.y + r}};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i <= steps; ++i) {
                const float a = (float(c) + float(i) / float(steps)) * 0.5f * kPi;
                const Float2 d(std::cos(a), std::sin(a));
                normal[n] = d;
                rim[n++] = centres[c] + d * std::max(r - 0.5f, 0.0f);
            }
        const Float2 mid = (lo + hi) * 0.5f;
        const auto vertex = [&](Float2 p, float alpha) {
            UiVertex v = at(p);
            v.color = shaded(p.y, y0, y1, scale);
            v.color.a *= alpha;
            return v;
        };
        const UiVertex centre = vertex(mid, 1.0f);
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const UiVertex a = vertex(rim[i], 1.0f), b = vertex(rim[j], 1.0f);
            const UiVertex fa = vertex(rim[i] + normal[i], 0.0f), fb = vertex(rim[j] + normal[j], 0.0f);
            out.insert(out.end(), {centre, a, b, a, fa, fb, a, fb, b});
        }
    };
    if (lip > 0.5f) shape(0.0f, size.y - lip, 0.62f);
    shape(lip, size.y, 1.0f);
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
