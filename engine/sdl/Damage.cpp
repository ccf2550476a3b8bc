#include "engine/sdl/Damage.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr std::uint64_t kEmptyTile = 0x2545F4914F6CDD1Dull;
// Past this share of the frame one rectangle over everything costs no more than a few.
constexpr float kWholeShare = 0.75f;
// Spans beyond this many are first merged row by row, which keeps the pairwise merge cheap.
constexpr std::size_t kRowMergeAbove = 48;

long UnionArea(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return long(std::max(ax1, bx1) - std::min(ax0, bx0) + 1) *
           long(std::max(ay1, by1) - std::min(ay0, by0) + 1);
}

}  // namespace

void DamageTracker::Begin(int width, int height, std::uint64_t frameKey) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != _width || height != _height) {
        _valid = false;
        _width = width;
        _height = height;
        _cols = (width + kTile - 1) / kTile;
        _rows = (height + kTile - 1) / kTile;
        _tiles.assign(std::size_t(_cols) * std::size_t(_rows), kEmptyTile);
        _previous.assign(_tiles.size(), kEmptyTile);
    }
    _whole = !_valid || frameKey != _key;
    _key = frameKey;
    std::fill(_tiles.begin(), _tiles.end(), kEmptyTile);
}

void DamageTracker::Add(float x0, float y0, float x1, float y1, std::uint64_t hash) {
    if (!(x1 >= x0) || !(y1 >= y0)) return;  // also refuses NaN bounds
    constexpr float m = PixelBounds::kMargin;
    x0 -= m, y0 -= m, x1 += m, y1 += m;
    if (x1 < 0.0f || y1 < 0.0f || x0 >= float(_width) || y0 >= float(_height)) return;
    const int c0 = std::max(0, int(x0) / kTile), r0 = std::max(0, int(y0) / kTile);
    const int c1 = std::min(_cols - 1, int(std::min(x1, float(_width - 1))) / kTile);
    const int r1 = std::min(_rows - 1, int(std::min(y1, float(_height - 1))) / kTile);
    for (int r = r0; r <= r1; ++r) {
        std::uint64_t* row = _tiles.data() + std::size_t(r) * std::size_t(_cols);
        for (int c = c0; c <= c1; ++c) {
            std::uint64_t t = (row[c] ^ hash) * 0xC4CEB9FE1A85EC53ull;
            row[c] = t ^ (t >> 29);
        }
    }
}

PixelBounds DamageTracker::AddProjected(const Mat4& viewProjection, const Vec3* points, int count,
                                        std::uint64_t hash) {
    // The points' hull is clipped at the near plane (z >= -w in clip space) as GL clips what it draws, so a
    // shape reaching behind the eye covers only what shows of it. Every pair of points is an edge of the
    // hull or lies inside it, so crossing points of all pairs bound the clipped hull.
    constexpr int kMaxPoints = 8;
    count = std::min(count, kMaxPoints);
    Vec4 clip[kMaxPoints];
    float d[kMaxPoints];
    for (int i = 0; i < count; ++i) {
        clip[i] = viewProjection * Vec4(points[i], 1.0f);
        d[i] = clip[i].z + clip[i].w;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const auto include = [&](const Vec4& c) {
        const float w = std::max(c.w, 1e-6f);
        const float x = (c.x / w * 0.5f + 0.5f) * float(_width);
        const float y = (c.y / w * 0.5f + 0.5f) * float(_height);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    };
    for (int i = 0; i < count; ++i) {
        if (d[i] >= 0.0f) include(clip[i]);
        for (int j = i + 1; j < count; ++j)
            if ((d[i] < 0.0f) != (d[j] < 0.0f))
                include(clip[i] + (clip[j] - clip[i]) * (d[i] / (d[i] - d[j])));
    }
    // Clamped so far-off corners cannot overflow the tile arithmetic.
    const float big = 4.0f * float(std::max(_width, _height));
    const PixelBounds b{std::max(x0, -big), std::max(y0, -big), std::min(x1, big), std::min(y1, big)};
    Add(b.x0, b.y0, b.x1, b.y1, hash);
    return b;
}

void DamageTracker::Whole() {
    _rects.push_back({0, 0, _width, _height});
    _share = 1.0f;
}

const std::vector<PixelRect>& DamageTracker::Finish() {
    _rects.clear();
    _share = 0.0f;
    _valid = true;
    if (_whole) {
        Whole();
    } else {
        Merge();
    }
    std::swap(_tiles, _previous);
    return _rects;
}

void DamageTracker::Merge() {
    // Runs of changed tiles along each row...
    _spans.clear();
    for (int r = 0; r < _rows; ++r) {
        const std::size_t row = std::size_t(r) * std::size_t(_cols);
        for (int c = 0; c < _cols;) {
            if (_tiles[row + std::size_t(c)] == _previous[row + std::size_t(c)]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < _cols && _tiles[row + std::size_t(c)] != _previous[row + std::size_t(c)])
                ++c;
            _spans.push_back({start, r, c - 1, r});
        }
    }
    if (_spans.empty()) return;
    // ...coarsened to one per row when there are many...
    if (_spans.size() > kRowMergeAbove) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < _spans.size(); ++i) {
            if (out > 0 && _spans[out - 1].y0 == _spans[i].y0)
                _spans[out - 1].x1 = _spans[i].x1;
            else
                _spans[out++] = _spans[i];
        }
        _spans.resize(out);
    }
    // ...then the pair whose union adds least is merged until few enough remain.
    while (_spans.size() > std::size_t(kMaxRects)) {
        std::size_t bi = 0, bj = 1;
        long best = -1;
        for (std::size_t i = 0; i < _spans.size(); ++i)
            for (std::size_t j = i + 1; j < _spans.size(); ++j) {
                const Span& a = _spans[i];
                const Span& b = _spans[j];
                const long cost =
                    UnionArea(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1) - a.Area() - b.Area();
                if (best < 0 || cost < best) best = cost, bi = i, bj = j;
            }
        Span& a = _spans[bi];
        const Span& b = _spans[bj];
        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        _spans[bj] = _spans.back();
        _spans.pop_back();
    }
    long area = 0;
    for (const Span& s : _spans)
        area += s.Area();
    if (float(area) >= kWholeShare * float(_cols * _rows)) {
        Whole();
        return;
    }
    long pixels = 0;
    for (const Span& s : _spans) {
        PixelRect r;
        r.x = s.x0 * kTile;
        r.y = s.y0 * kTile;
        r.width = std::min((s.x1 + 1) * kTile, _width) - r.x;
        r.height = std::min((s.y1 + 1) * kTile, _height) - r.y;
        pixels += r.Area();
        _rects.push_back(r);
    }
    _share = float(double(pixels) / (double(_width) * double(_height)));
}

}  // namespace engine::sdl
