#pragma once
// One big texture (a few pages) holding every glyph and icon the frame draws, so sprites, texts and UI
// images share a texture and batch into few draw calls.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.hpp"
#include "engine/sdl/Gl.hpp"

namespace engine::sdl {

// Where an image lies in the atlas: uv of its bottom-left and top-right corners.
struct AtlasRegion {
    int page = 0;
    Vec2 uv0{0.0f};
    Vec2 uv1{0.0f};
    int width = 0;
    int height = 0;
    // Atlas uv of a point given in 0..1 image coordinates (origin bottom-left).
    Vec2 At(Vec2 imageUv) const { return uv0 + (uv1 - uv0) * imageUv; }
};

// Shelf-packed pages of premultiplied RGBA. A page costs its whole size in memory, so before another is made
// the least recently drawn shelf that can take the image is emptied and reused; only when that fails too
// and every page is full does the atlas empty itself at the start of the next frame.
class Atlas {
  public:
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxPages = 3;

    Atlas();
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The region stored under `key`, marked as drawn this frame; null when there is none.
    const AtlasRegion* Find(std::uint64_t key);
    // Copies w x h premultiplied RGBA pixels, rows top to bottom, in under `key`. Null when there is no
    // room this frame (or the image is larger than a page).
    const AtlasRegion* Add(std::uint64_t key, int width, int height, const std::uint8_t* rgba);
    // A plain white patch, for untextured shapes.
    const AtlasRegion& White() const { return _white; }

    // Starts a frame and applies a reset asked for by a full atlas; call before drawing a frame.
    void BeginFrame();
    GLuint Texture(int page) const { return _pages[std::size_t(page)].texture; }
    int PageCount() const { return int(_pages.size()); }
    long Resets() const { return _resets; }
    long RecycledShelves() const { return _recycled; }

  private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
        long used = 0;  // last frame one of its images was looked up
    };
    struct Entry {
        AtlasRegion region;
        int shelf = 0;  // index in its page's shelves
        long used = 0;
    };
    struct Page {
        GLuint texture = 0;
        std::vector<Shelf> shelves;
        int top = 0;  // first row no shelf uses
    };

    // anyShelf: any existing shelf the image fits, and no new shelf.
    bool Place(Page& page, int w, int h, bool anyShelf, int& x, int& y, int& shelf);
    // Empties a shelf no recent frame drew from that can take a w x h image; false when there is none.
    bool Recycle(int w, int h, int& pageIndex, int& x, int& y, int& shelf);
    void AddPage();
    void Reset();

    std::vector<Page> _pages;
    std::unordered_map<std::uint64_t, Entry> _regions;
    AtlasRegion _white;
    std::vector<std::uint8_t> _scratch;
    bool _resetPending = false;
    long _resets = 0;
    long _frame = 2;
    long _recycled = 0;
};

}  // namespace engine::sdl
