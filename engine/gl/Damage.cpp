/*
 * Finds what changed since the previous frame by hashing the drawn items into a grid of tiles.
 * Begin sizes and empties the grid, the Add calls fold an item's hash into the tiles it may cover,
 * and Finish compares the grid with the stored one and turns differing tiles into pixel
 * rectangles. Touches and TouchesBounds answer from that result, so they belong after Finish and
 * before the next Begin. Cluster uses none of this state; it merges a list of rectangles into
 * fewer, larger ones.
 */
#include "engine/gl/Damage.hpp"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

// Past this share of the frame, clearing everything costs less than readying the changed tiles one by one.
constexpr float kWholeShare = 0.75f;

// Folds an item into a tile, depending on the order items come in.
void Fold(std::uint64_t& tile, std::uint64_t hash) {
    // Xor, an odd multiplier and the shift below can all be undone, so two tiles that differ still
    // differ after the same hash is folded into both. Unlike plain xor, adding one item twice does
    // not cancel out.
    const std::uint64_t t = (tile ^ hash) * 0xC4CEB9FE1A85EC53ull;
    tile = t ^ (t >> 29);
}

}  // namespace

void Cluster(const std::vector<PixelRect>& rects, std::size_t most, long slack, std::vector<PixelRect>& out) {
    constexpr std::size_t kMostPairsTried = 48;
    const auto join = [](const PixelRect& a, const PixelRect& b) {
        const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
        return PixelRect{x0, y0, x1 - x0, y1 - y0};
    };
    out.assign(rects.begin(), rects.end());
    // The search below tries all pairs again after each join, so a long list is merged into one
    // box instead. The limit counts rectangles: 48 are searched, 49 become one.
    if (out.size() > kMostPairsTried) {
        for (std::size_t i = 1; i < out.size(); ++i)
            out[0] = join(out[0], out[i]);
        out.resize(1);
    }
    while (out.size() > 1) {
        std::size_t bi = 0, bj = 1;
        long best = -1;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j) {
                // Pixels the joined box covers beyond the two areas. Two 10 x 10 boxes side by
                // side add 0; touching only at a corner they add 400 - 200 = 200.
                const long added = join(out[i], out[j]).Area() - out[i].Area() - out[j].Area();
                if (best < 0 || added < best) best = added, bi = i, bj = j;
            }
        // Above the allowed number joining goes on at whatever cost; at or below it, only while
        // the cost stays within slack.
        if (out.size() <= most && best > slack) break;
        out[bi] = join(out[bi], out[bj]);
        // The last rectangle fills the hole, so order is not kept. Since bi < bj, the joined one
        // at bi is not overwritten.
        out[bj] = out.back();
        out.pop_back();
    }
}

void DamageTracker::Begin(int width, int height, std::uint64_t frameKey) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The stored tiles describe another grid after a resize, so _valid stays false until a Finish
    // and the frame counts as wholly changed.
    if (width != _width || height != _height) {
        _valid = false;
        _width = width;
        _height = height;
        // Rounded up, so a partly filled tile at the edge still gets a column; Cover trims it to
        // the frame.
        _cols = (width + kTile - 1) / kTile;
        _rows = (height + kTile - 1) / kTile;
        _tiles.assign(std::size_t(_cols) * std::size_t(_rows), kEmptyTile);
        _previous.assign(_tiles.size(), kEmptyTile);
        _dirty.assign(_tiles.size(), 0);
        _drawn.assign(_tiles.size(), 0);
        _left.assign(_tiles.size(), 0);
    }
    _whole = !_valid || frameKey != _key;
    _key = frameKey;
    // Needed even at the same size, because Finish swaps the grids and leaves older hashes here.
    std::fill(_tiles.begin(), _tiles.end(), kEmptyTile);
}

bool DamageTracker::TileRange(float x0, float y0, float x1, float y1, Span& out) const {
    if (!(x1 >= x0) || !(y1 >= y0)) return false;  // also refuses NaN bounds
    constexpr float m = PixelBounds::kMargin;
    x0 -= m, y0 -= m, x1 += m, y1 += m;
    if (x1 < 0.0f || y1 < 0.0f || x0 >= float(_width) || y0 >= float(_height)) return false;
    out.x0 = std::max(0, int(x0) / kTile);
    out.y0 = std::max(0, int(y0) / kTile);
    // Limited to the last pixel before the conversion, so a huge x1 still fits an int.
    out.x1 = std::min(_cols - 1, int(std::min(x1, float(_width - 1))) / kTile);
    out.y1 = std::min(_rows - 1, int(std::min(y1, float(_height - 1))) / kTile);
    return true;
}

void DamageTracker::Add(float x0, float y0, float x1, float y1, std::uint64_t hash) {
    Span span;
    if (!TileRange(x0, y0, x1, y1, span)) return;
    for (int r = span.y0; r <= span.y1; ++r) {
        std::uint64_t* row = _tiles.data() + std::size_t(r) * std::size_t(_cols);
        for (int c = span.x0; c <= span.x1; ++c) {
            Fold(row[c], hash);
        }
    }
}

// The upper bounds are exclusive and no margin is added: an x1 of exactly kTile stays in column 0.
void DamageTracker::AddPixels(int x0, int y0, int x1, int y1, std::uint64_t hash) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, _width), y1 = std::min(y1, _height);
    if (x1 <= x0 || y1 <= y0) return;
    for (int r = y0 / kTile; r <= (y1 - 1) / kTile; ++r) {
        std::uint64_t* row = _tiles.data() + std::size_t(r) * std::size_t(_cols);
        for (int c = x0 / kTile; c <= (x1 - 1) / kTile; ++c) {
            Fold(row[c], hash);
        }
    }
}

PixelBounds DamageTracker::AddProjected(const Mat4& viewProjection, const Float3* points, int count,
                                        std::uint64_t hash) {
    // The points' hull is clipped at the near plane (z >= -w in clip space) as GL clips what it draws, so a
    // shape reaching behind the eye covers only what shows of it. Every pair of points is an edge of the
    // hull or lies inside it, so crossing points of all pairs bound the clipped hull.
    constexpr int kMaxPoints = 8;
    // Points past the eighth are ignored, so they do not widen the bounds.
    count = std::min(count, kMaxPoints);
    Float4 clip[kMaxPoints];
    float d[kMaxPoints];
    for (int i = 0; i < count; ++i) {
        clip[i] = viewProjection * Float4(points[i], 1.0f);
        // Signed distance to the near plane in clip space; negative means behind it.
        d[i] = clip[i].z + clip[i].w;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const auto include = [&](const Float4& c) {
        const float w = std::max(c.w, 1e-6f);
        const float x = (c.x / w * 0.5f + 0.5f) * float(_width);
        const float y = (c.y / w * 0.5f + 0.5f) * float(_height);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    };
    for (int i = 0; i < count; ++i) {
        if (d[i] >= 0.0f) include(clip[i]);
        // The signs differ, so the divisor is never zero. With d of 1 and -3 the crossing lies 1 /
        // (1 + 3) = 0.25 of the way from i to j.
        for (int j = i + 1; j < count; ++j)
            if ((d[i] < 0.0f) != (d[j] < 0.0f))
                include(clip[i] + (clip[j] - clip[i]) * (d[i] / (d[i] - d[j])));
    }
    // Clamped so far-off corners cannot overflow the tile arithmetic.
    const float big = 4.0f * float(std::max(_width, _height));
    // When nothing lies in front of the near plane the bounds stay inverted, and TileRange refuses
    // them.
    const PixelBounds b{std::max(x0, -big), std::max(y0, -big), std::min(x1, big), std::min(y1, big)};
    Add(b.x0, b.y0, b.x1, b.y1, hash);
    return b;
}

void DamageTracker::Finish() {
    _changed.clear();
    _released.clear();
    _bounds = {};
    _share = 0.0f;
    // The grid stored below is complete, so the next frame of the same size and key can be
    // compared with it.
    _valid = true;
    long dirty = 0;
    if (!_whole) {
        for (std::size_t i = 0; i < _tiles.size(); ++i) {
            // A tile that lost its last item is back at kEmptyTile and so differs as well.
            _dirty[i] = _tiles[i] != _previous[i];
            dirty += _dirty[i];
        }
        // With 100 tiles, 75 changed ones are enough to redraw everything.
        _whole = float(dirty) >= kWholeShare * float(_tiles.size());
    }
    // Done before the early returns, so whole and unchanged frames are remembered too.
    std::swap(_tiles, _previous);
    if (_whole) {
        _bounds = {0, 0, _width, _height};
        _changed.push_back(_bounds);
        _share = 1.0f;
        // The next partial frame then releases each tile it does not redraw.
        std::fill(_drawn.begin(), _drawn.end(), std::uint8_t(1));
        return;
    }
    // A frame that draws nothing leaves the last drawn tiles to the next frame that does.
    if (dirty == 0) return;
    // Tiles drawn last time but not now. If A and B were drawn and B and C change, A is released
    // and B and C become the drawn set.
    for (std::size_t i = 0; i < _tiles.size(); ++i)
        _left[i] = _drawn[i] && !_dirty[i];
    Cover(_dirty, _changed);
    Cover(_left, _released);
    std::copy(_dirty.begin(), _dirty.end(), _drawn.begin());
    int x0 = _width, y0 = _height, x1 = 0, y1 = 0;
    long pixels = 0;
    for (const PixelRect& r : _changed) {
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
        pixels += r.Area();
    }
    _bounds = {x0, y0, x1 - x0, y1 - y0};
    _share = float(double(pixels) / (double(_width) * double(_height)));
}

// Tests the tiles themselves, so an item lying between two changed areas is not reported unless
// its margin reaches a changed tile.
bool DamageTracker::Touches(const PixelBounds& b) const {
    if (_whole) return !b.Empty();
    Span span;
    if (!TileRange(b.x0, b.y0, b.x1, b.y1, span)) return false;
    for (int r = span.y0; r <= span.y1; ++r) {
        const std::uint8_t* row = _dirty.data() + std::size_t(r) * std::size_t(_cols);
        for (int c = span.x0; c <= span.x1; ++c)
            if (row[c]) return true;
    }
    return false;
}

// Tests only the box around all changes, so it can say yes in a gap where Touches says no.
bool DamageTracker::TouchesBounds(const PixelBounds& b) const {
    if (_whole) return !b.Empty();
    // Without changes _bounds is a zero box at the origin, which the margin could otherwise make
    // an item there match.
    if (_changed.empty() || b.Empty()) return false;
    constexpr float m = PixelBounds::kMargin;
    return b.x1 + m >= float(_bounds.x) && b.x0 - m < float(_bounds.x + _bounds.width) &&
           b.y1 + m >= float(_bounds.y) && b.y0 - m < float(_bounds.y + _bounds.height);
}

// Turns set tiles into rectangles that do not overlap. If rows 0 and 1 have tiles 1 to 2 set and
// row 2 has 1 to 3, the result is one rectangle two tiles wide and two high, and one three wide
// and one high.
void DamageTracker::Cover(const std::vector<std::uint8_t>& mask, std::vector<PixelRect>& out) {
    // _open holds the rectangles reaching the row below, in order along it; a run lying exactly on one of
    // them extends it upwards, and the rest are finished.
    _spans.clear();
    _open.clear();
    for (int r = 0; r < _rows; ++r) {
        const std::uint8_t* row = mask.data() + std::size_t(r) * std::size_t(_cols);
        _stacked.clear();
        std::size_t j = 0;
        for (int c = 0; c < _cols;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < _cols && row[c])
                ++c;
            const int end = c - 1;
            // Runs and open rectangles both go left to right, so one index walks them together;
            // those starting before this run can no longer be extended.
            while (j < _open.size() && _open[j].x0 < start)
                _spans.push_back(_open[j++]);
            if (j < _open.size() && _open[j].x0 == start && _open[j].x1 == end) {
                _stacked.push_back({start, _open[j++].y0, end, r});
            } else {
                _stacked.push_back({start, r, end, r});
            }
        }
        // Whatever was not passed or extended ends at the row below.
        _spans.insert(_spans.end(), _open.begin() + std::ptrdiff_t(j), _open.end());
        std::swap(_open, _stacked);
    }
    // Rectangles reaching the top row have no later row to finish them.
    _spans.insert(_spans.end(), _open.begin(), _open.end());
    out.clear();
    for (const Span& s : _spans) {
        PixelRect p;
        p.x = s.x0 * kTile;
        p.y = s.y0 * kTile;
        // Span ends are inclusive, hence the + 1, and the last column may stick out past the
        // frame.
        p.width = std::min((s.x1 + 1) * kTile, _width) - p.x;
        p.height = std::min((s.y1 + 1) * kTile, _height) - p.y;
        out.push_back(p);
    }
}

}  // namespace engine::gl
