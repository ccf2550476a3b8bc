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
    _white = *Add(0, 8, 8, white.data());
    const Vec2 centre = (_white.uv0 + _white.uv1) * 0.5f;
    _white.uv0 = _white.uv1 = centre;
    _regions.erase(0);
}

void Atlas::BeginFrame() {
    if (!_resetPending) return;
    _resetPending = false;
    ++_resets;
    Reset();
}

const AtlasRegion* Atlas::Find(std::uint64_t key) const {
    auto it = _regions.find(key);
    return it == _regions.end() ? nullptr : &it->second;
}

bool Atlas::Place(Page& page, int w, int h, bool anyShelf, int& x, int& y) {
    for (Shelf& s : page.shelves) {
        // Only shelves not much taller than the image, so small glyphs do not waste tall rows, unless the
        // alternative is a new page.
        if (h <= s.height && (anyShelf || h * 4 >= s.height * 3) && s.x + w <= kPageSize) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (anyShelf || page.top + h > kPageSize || w > kPageSize) return false;
    page.shelves.push_back(Shelf{page.top, h, w});
    x = 0;
    y = page.top;
    page.top += h;
    return true;
}

const AtlasRegion* Atlas::Add(std::uint64_t key, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > kPageSize || h > kPageSize) return nullptr;
    int x = 0, y = 0, pageIndex = -1;
    // A page costs its full size in memory from the start, so every room in the pages there are is used
    // before another is made.
    for (bool anyShelf : {false, true})
        for (std::size_t i = 0; i < _pages.size() && pageIndex < 0; ++i)
            if (Place(_pages[i], w, h, anyShelf, x, y)) pageIndex = int(i);
    if (pageIndex < 0 && int(_pages.size()) < kMaxPages) {
        AddPage();
        if (Place(_pages.back(), w, h, false, x, y)) pageIndex = int(_pages.size()) - 1;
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
    return &(_regions[key] = r);
}

}  // namespace engine::sdl
