#include "engine/sdl/Atlas.hpp"

#include <array>

namespace engine::sdl {

namespace {

constexpr int kPadding = 1;  // transparent gap so linear filtering never reads a neighbour

}  // namespace

Atlas::Atlas() {
    _regions.reserve(1024);
    AddPage();
    Reset();
}

Atlas::~Atlas() {
    for (Page& p : _pages)
        glDeleteTextures(1, &p.texture);
}

void Atlas::AddPage() {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _pages.push_back(std::move(page));
}

void Atlas::Reset() {
    for (Page& p : _pages) {
        p.shelves.clear();
        p.top = 0;
    }
    _regions.clear();
    // The white patch always sits at the start of page 0; sample its centre only.
    std::array<std::uint8_t, 8 * 8 * 4> white;
    white.fill(255);
    _white = *Add(0, 8, 8, white.data());  // always the first shelf of page 0, kept in use
    const Vec2 centre = (_white.uv0 + _white.uv1) * 0.5f;
    _white.uv0 = _white.uv1 = centre;
    _regions.erase(0);
}

void Atlas::BeginFrame() {
    ++_frame;
    if (!_pages.empty() && !_pages[0].shelves.empty()) _pages[0].shelves[0].used = _frame;  // the white patch
    if (!_resetPending) return;
    _resetPending = false;
    ++_resets;
    Reset();
}

const AtlasRegion* Atlas::Find(std::uint64_t key) {
    auto it = _regions.find(key);
    if (it == _regions.end()) return nullptr;
    Entry& e = it->second;
    e.used = _frame;
    _pages[std::size_t(e.region.page)].shelves[std::size_t(e.shelf)].used = _frame;
    return &e.region;
}

bool Atlas::Recycle(int w, int h, int& pageIndex, int& x, int& y, int& shelf) {
    // The least recently drawn shelf tall enough, the tighter of equals; never one this frame or the last
    // drew from, so nothing on screen loses its pixels.
    int bestPage = -1, bestShelf = -1;
    const Shelf* best = nullptr;
    if (w > kPageSize) return false;
    for (std::size_t p = 0; p < _pages.size(); ++p) {
        const auto& shelves = _pages[p].shelves;
        for (std::size_t i = 0; i < shelves.size(); ++i) {
            const Shelf& s = shelves[i];
            if (s.used >= _frame - 1 || s.height < h) continue;
            if (!best || s.used < best->used || (s.used == best->used && s.height < best->height))
                best = &s, bestPage = int(p), bestShelf = int(i);
        }
    }
    if (bestPage < 0) return false;
    for (auto it = _regions.begin(); it != _regions.end();) {
        if (it->second.region.page == bestPage && it->second.shelf == bestShelf)
            it = _regions.erase(it);
        else
            ++it;
    }
    Shelf& s = _pages[std::size_t(bestPage)].shelves[std::size_t(bestShelf)];
    ++_recycled;
    pageIndex = bestPage;
    shelf = bestShelf;
    x = 0;
    y = s.y;
    s.x = w;
    return true;
}

bool Atlas::Place(Page& page, int w, int h, bool anyShelf, int& x, int& y, int& shelf) {
    for (std::size_t i = 0; i < page.shelves.size(); ++i) {
        Shelf& s = page.shelves[i];
        // Only shelves not much taller than the image, so small glyphs do not waste tall rows, unless the
        // alternative is a new page.
        if (h <= s.height && (anyShelf || h * 4 >= s.height * 3) && s.x + w <= kPageSize) {
            x = s.x;
            y = s.y;
            s.x += w;
            shelf = int(i);
            return true;
        }
    }
    if (anyShelf || page.top + h > kPageSize || w > kPageSize) return false;
    shelf = int(page.shelves.size());
    page.shelves.push_back(Shelf{page.top, h, w, 0});
    x = 0;
    y = page.top;
    page.top += h;
    return true;
}

const AtlasRegion* Atlas::Add(std::uint64_t key, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > kPageSize || h > kPageSize) return nullptr;
    int x = 0, y = 0, pageIndex = -1, shelf = 0;
    // A page costs its full size in memory from the start, so every room in the pages there are is used,
    // and stale shelves are reused, before another is made.
    for (bool anyShelf : {false, true})
        for (std::size_t i = 0; i < _pages.size() && pageIndex < 0; ++i)
            if (Place(_pages[i], w, h, anyShelf, x, y, shelf)) pageIndex = int(i);
    if (pageIndex < 0 && !Recycle(w, h, pageIndex, x, y, shelf) && int(_pages.size()) < kMaxPages) {
        AddPage();
        if (Place(_pages.back(), w, h, false, x, y, shelf)) pageIndex = int(_pages.size()) - 1;
    }
    if (pageIndex < 0) {
        _resetPending = true;
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, _pages[std::size_t(pageIndex)].texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Clear the padded box first: the slot may hold an image from before a reset.
    _scratch.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, _scratch.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, x + kPadding, y + kPadding, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba);

    // Rows were uploaded top row first, so the image's top lies at the smaller texture v.
    const float s = 1.0f / float(kPageSize);
    AtlasRegion r;
    r.page = pageIndex;
    r.width = width;
    r.height = height;
    r.uv0 = Vec2(float(x + kPadding) * s, float(y + kPadding + height) * s);
    r.uv1 = Vec2(float(x + kPadding + width) * s, float(y + kPadding) * s);
    Shelf& home = _pages[std::size_t(pageIndex)].shelves[std::size_t(shelf)];
    home.used = _frame;
    Entry& e = _regions[key];
    e = Entry{r, shelf, _frame};
    return &e.region;
}

}  // namespace engine::sdl
