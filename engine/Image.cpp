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
    _cornerMask = 0;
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
    const Color base = GetColor();
    const float lip = std::min(_surface.lip * perUnit, size.y * 0.25f);
    // The lip's shape and the face are the same size; corners of whole pixels keep one mask for both.
    const float smaller = std::min(size.x, size.y - lip);
    const int radius = std::min(int(std::lround(std::min(_surface.radius * perUnit, 0.5f * smaller))),
                                std::min(int(0.5f * smaller), kLargestCornerMask));
    if (radius < 1) return;
    _cornerMask = radius;
    const auto r = float(radius);
    const float texels = r + 2.0f;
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
    // Slice edges across and up one shape, in pixels from its bottom-left, each with the mask texel it
    // samples there: the corners' texels run from half a pixel outside the edge to the corner's centre,
    // the straight parts sample the mask's inner texel.
    struct Edge {
        float at, texel;
    };
    const auto edges = [&](float length, float middle, std::array<Edge, 8>& e) {
        const float inner = r + 1.5f;
        e = {Edge{-0.5f, 0.5f},          Edge{r, r + 1.0f},        Edge{r, inner},
             Edge{middle, inner},        Edge{middle, inner},      Edge{length - r, inner},
             Edge{length - r, r + 1.0f}, Edge{length + 0.5f, 0.5f}};
    };
    // One rounded shape from y0 to y1: three columns by four rows of quads, split where the shade turns.
    const auto shape = [&](float y0, float y1, float scale) {
        std::array<Edge, 8> xs{}, ys{};
        edges(size.x, 0.5f * size.x, xs);
        edges(y1 - y0, 0.5f * (y1 - y0), ys);
        const auto vertex = [&](const Edge& x, const Edge& y) {
            const Float2 uv(uvMin.x + x.at / across, uvMin.y + (y0 + y.at) / down);
            return UiVertex{PointAt(corners, uv), Float2(x.texel, y.texel) / texels,
                            shaded(y0 + y.at, y0, y1, scale)};
        };
        // Columns: edges 0-1, 2-5 and 6-7; rows: 0-1, 2-3, 4-5 and 6-7.
        constexpr std::array<std::array<int, 2>, 3> kColumns{{{0, 1}, {2, 5}, {6, 7}}};
        constexpr std::array<std::array<int, 2>, 4> kRows{{{0, 1}, {2, 3}, {4, 5}, {6, 7}}};
        for (const auto& row : kRows) {
            const Edge &b = ys[std::size_t(row[0])], &t = ys[std::size_t(row[1])];
            if (t.at <= b.at) continue;
            for (const auto& column : kColumns) {
                const Edge &l = xs[std::size_t(column[0])], &rt = xs[std::size_t(column[1])];
                if (rt.at <= l.at) continue;
                const UiVertex bl = vertex(l, b), tl = vertex(l, t), tr = vertex(rt, t), br = vertex(rt, b);
                out.insert(out.end(), {bl, tl, tr, bl, tr, br});
            }
        }
    };
    if (lip > 0.5f) shape(0.0f, size.y - lip, 0.62f);
    shape(lip, size.y, 1.0f);
}

float CornerMaskCoverage(int radius, int i, int j) {
    // The texel's centre measured from the shape's edge, and how far it lies out from the quarter disc's
    // centre; the edge fades over the pixel across it.
    const auto r = float(radius);
    const float dx = std::max(r - (float(i) - 0.5f), 0.0f), dy = std::max(r - (float(j) - 0.5f), 0.0f);
    return std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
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
