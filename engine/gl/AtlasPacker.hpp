#pragma once
// Where each image of the atlas goes: shelves on a few pages, stale images overwritten before a page is
// added. Plain bookkeeping; the pixels are the GL atlas's (Atlas.hpp).

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.hpp"

namespace engine::gl {

// Where an image lies in the atlas: uv of its bottom-left and top-right corners.
struct AtlasRegion {
    int page = 0;
    Float2 uv0{0.0f};
    Float2 uv1{0.0f};
    int width = 0;
    int height = 0;
    // Atlas uv of a point given in 0..1 image coordinates (origin bottom-left).
    Float2 At(Float2 imageUv) const { return uv0 + (uv1 - uv0) * imageUv; }
};

// A padded box on a page, in texels from the page's top-left.
struct AtlasBox {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// Shelf-packed pages. A page costs its whole size in memory, so before another is made the images drawn
// least recently are overwritten (side by side on a shelf, or whole shelves joined); only when that fails
// too and every page is full does the packer empty itself at the start of the next frame.
class AtlasPacker {
  public:
    static constexpr int kPageWidth = 2048;
    static constexpr int kPageHeight = 1024;
    // Shelves run across one column, not the whole page: each height of glyph needs a shelf of its own,
    // and page-wide shelves left most of their width empty.
    static constexpr int kColumns = 4;
    static constexpr int kColumnWidth = kPageWidth / kColumns;
    static constexpr int kPadding = 1;  // transparent gap so linear filtering never reads a neighbour
    static constexpr int kWidestImage = kColumnWidth - 2 * kPadding;
    static constexpr int kMaxPages = 3;

    AtlasPacker();

    // The region stored under `key`, marked as drawn this frame; null when there is none.
    const AtlasRegion* Find(std::uint64_t key);
    // Room for a width x height image under `key`; `box` is where it goes with its padding (which the caller
    // clears). Null when there is no room this frame (or the image is wider than a column or taller than a
    // page).
    const AtlasRegion* Place(std::uint64_t key, int width, int height, AtlasBox& box);
    // A plain white patch, for untextured shapes, and the box that holds it.
    const AtlasRegion& White() const { return _white; }
    const AtlasBox& WhiteBox() const { return _whiteBox; }

    // Starts a frame and applies a reset asked for by a full atlas; true when it was emptied.
    bool NextFrame();
    int PageCount() const { return int(_pages.size()); }
    long Resets() const { return _resets; }
    long Recycles() const { return _recycled; }  // times stale images made room for a new one

  private:
    struct Shelf {
        int y = 0, height = 0, x = 0;  // x: where its free width starts
        int left = 0, right = 0;       // its column
        long used = 0;                 // last frame one of its images was looked up
    };
    struct Entry {
        AtlasRegion region;
        int shelf = 0;         // index in its page's shelves
        int x = 0, width = 0;  // its box on the shelf, padding included
        long used = 0;
    };
    struct Slot {
        int page = 0, shelf = 0, x = 0, w = 0;
        long used = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        std::array<int, kColumns> tops{};  // each column's first row no shelf uses
    };

    // anyShelf: any existing shelf the image fits, and no new shelf.
    bool PlaceOn(Page& page, int w, int h, bool anyShelf, int& x, int& y, int& shelf);
    // Makes room for a w x h image out of images no recent frame drew from; false when there is none.
    bool Recycle(int w, int h, int& pageIndex, int& x, int& y, int& shelf);
    // Stale images (and gaps they left) side by side on one shelf.
    bool ReuseSpan(int w, int h, int& pageIndex, int& x, int& y, int& shelf);
    // Whole stale shelves one above the other, joined into one.
    bool JoinShelves(int w, int h, int& pageIndex, int& x, int& y, int& shelf);
    // Fills _order with the page's shelves by column, then down the page.
    void SortShelves(const Page& page);
    void AddPage();
    void Reset();

    std::vector<Page> _pages;
    std::unordered_map<std::uint64_t, Entry> _regions;
    AtlasRegion _white;
    AtlasBox _whiteBox;
    std::vector<Slot> _slots;  // every image's box, for ReuseSpan
    std::vector<int> _order;   // see SortShelves
    std::vector<int> _run;     // JoinShelves' best run
    bool _resetPending = false;
    long _resets = 0;
    long _frame = 2;
    long _recycled = 0;
};

}  // namespace engine::gl
