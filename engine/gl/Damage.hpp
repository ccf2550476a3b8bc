#pragma once
// Which parts of the frame target changed since the last frame, so only those are drawn again. Every item
// a frame draws folds a hash of its content, in draw order, into the 16-pixel tiles its bounds cover; tiles
// whose fold differs from the last frame's are redrawn, exactly those and no others. The frame target
// keeps its pixels between frames, so an unchanged tile already shows what it would be drawn as.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Math.hpp"

namespace engine::gl {

// A rectangle of frame pixels in GL window coordinates (origin bottom-left).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    long Area() const { return long(width) * long(height); }
};

// Where an item may draw, in frame pixels; empty when it is nowhere on the frame.
struct PixelBounds {
    // Rasterised pixels may reach a little past bounds worked out in floats.
    static constexpr float kMargin = 2.0f;

    float x0 = 1.0f, y0 = 1.0f, x1 = 0.0f, y1 = 0.0f;
    bool Empty() const { return !(x1 >= x0 && y1 >= y0); }
};

// Folds words into a 64-bit value that changes with any of them and with their order.
class Hasher {
  public:
    explicit Hasher(std::uint64_t seed = 0x9E3779B97F4A7C15ull) : _h(seed) {}
    void Word(std::uint64_t w) {
        _h = (_h ^ w) * 0xFF51AFD7ED558CCDull;
        _h ^= _h >> 32;
    }
    void Float(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Word(bits);
    }
    void Floats(const float* f, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            Float(f[i]);
    }
    void Pointer(const void* p) { Word(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
    std::uint64_t Value() const { return _h; }

  private:
    std::uint64_t _h;
};

// Covers disjoint `rects` with at most `most` rectangles (or one, past a few dozen), merging first the
// pairs whose union adds the fewest pixels, and any pair that adds at most `slack`: each is then redrawn
// whole as one scissored pass. `out` is reused.
void Cluster(const std::vector<PixelRect>& rects, std::size_t most, long slack, std::vector<PixelRect>& out);

class DamageTracker {
  public:
    static constexpr int kTile = 16;
    // The fold of a tile no item reaches.
    static constexpr std::uint64_t kEmptyTile = 0x2545F4914F6CDD1Dull;

    // Starts a frame of width x height pixels. `frameKey` stands for everything that changes every pixel at
    // once (size, clear colour, atlas contents); a different key from the last frame's redraws everything.
    void Begin(int width, int height, std::uint64_t frameKey);
    // An item drawn within pixel bounds [x0, x1] x [y0, y1]; bounds off the frame touch nothing.
    void Add(float x0, float y0, float x1, float y1, std::uint64_t hash);
    // The same for the hull of up to 8 points through `viewProjection`, clipped at the near plane; returns
    // the bounds it added.
    PixelBounds AddProjected(const Mat4& viewProjection, const Float3* points, int count, std::uint64_t hash);
    // An item covering exactly the whole pixels [x0, x1) x [y0, y1), such as a copy of other pixels: no
    // margin, since nothing is rasterised.
    void AddPixels(int x0, int y0, int x1, int y1, std::uint64_t hash);
    // This frame is drawn whole after all (what it would keep was lost); between Begin and Finish.
    void RedrawWhole() { _whole = true; }
    // Decides what this frame redraws; the accessors below describe it until the next Begin.
    void Finish();
    // The next frame is drawn whole (the target lost its pixels, or a caller wants a clean frame).
    void Invalidate() { _valid = false; }

    // Every pixel is redrawn (Changed() is then the whole frame).
    bool Whole() const { return _whole; }
    // The changed tiles as disjoint rectangles within the frame; empty when nothing changed.
    const std::vector<PixelRect>& Changed() const { return _changed; }
    // Tiles the last frame that drew redrew and this one leaves alone (empty unless this one draws).
    const std::vector<PixelRect>& Released() const { return _released; }
    // The smallest rectangle holding every changed tile.
    PixelRect Bounds() const { return _bounds; }
    // Whether an item within `b` reaches a tile this frame redraws.
    bool Touches(const PixelBounds& b) const;
    // Whether an item within `b` reaches Bounds(), for a frame redrawn as that one rectangle.
    bool TouchesBounds(const PixelBounds& b) const;
    // This frame's fold of every tile, row by row from the bottom (kEmptyTile where no item lies).
    const std::vector<std::uint64_t>& Folds() const { return _previous; }
    int Columns() const { return _cols; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Share of the frame's pixels this frame redraws, 0..1.
    float RedrawnShare() const { return _share; }

  private:
    struct Span {
        int x0, y0, x1, y1;  // tiles, inclusive
    };
    // Tiles under pixel bounds widened by the margin, clamped to the frame; false when off it.
    bool TileRange(float x0, float y0, float x1, float y1, Span& out) const;
    // Covers the set tiles of `mask` with disjoint rectangles: runs along rows, stacked where rows agree.
    void Cover(const std::vector<std::uint8_t>& mask, std::vector<PixelRect>& out);

    int _width = 0, _height = 0, _cols = 0, _rows = 0;
    std::uint64_t _key = 0;
    bool _valid = false;  // the last frame's tiles describe the target
    bool _whole = false;  // this frame redraws everything
    std::vector<std::uint64_t> _tiles, _previous;
    std::vector<std::uint8_t> _dirty;  // per tile: redrawn this frame
    std::vector<std::uint8_t> _drawn;  // per tile: redrawn by the last frame that drew
    std::vector<std::uint8_t> _left;   // per tile: drawn then, not now
    std::vector<Span> _spans, _open, _stacked;
    std::vector<PixelRect> _changed, _released;
    PixelRect _bounds;
    float _share = 1.0f;
};

}  // namespace engine::gl
