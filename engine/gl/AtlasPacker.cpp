#include "engine/gl/AtlasPacker.hpp"

#include <algorithm>
#include <array>
#include <tuple>

namespace engine::gl {

namespace {

constexpr int kWhiteSize = 8;
constexpr int kWhiteBox = kWhiteSize + 2 * AtlasPacker::kPadding;

}  // namespace

AtlasPacker::AtlasPacker() {
    _regions.reserve(1024);
    AddPage();
    Reset();
}

void AtlasPacker::AddPage() {
    _pages.emplace_back();
}

void AtlasPacker::Reset() {
    for (Page& p : _pages) {
        p.shelves.clear();
        p.tops.fill(0);
    }
    _regions.clear();
    // The white patch always sits at the start of page 0; sample its centre only.
    _white = *Place(0, kWhiteSize, kWhiteSize, _whiteBox);  // always the first shelf of page 0, kept in use
    const Float2 centre = (_white.uv0 + _white.uv1) * 0.5f;
    _white.uv0 = _white.uv1 = centre;
    _regions.erase(0);
}

bool AtlasPacker::NextFrame() {
    ++_frame;
    if (!_pages.empty() && !_pages[0].shelves.empty()) _pages[0].shelves[0].used = _frame;  // the white patch
    if (!_resetPending) return false;
    _resetPending = false;
    ++_resets;
    Reset();
    return true;
}

const AtlasRegion* AtlasPacker::Find(std::uint64_t key) {
    auto it = _regions.find(key);
    if (it == _regions.end()) return nullptr;
    Entry& e = it->second;
    e.used = _frame;
    _pages[std::size_t(e.region.page)].shelves[std::size_t(e.shelf)].used = _frame;
    return &e.region;
}

bool AtlasPacker::Recycle(int w, int h, int& pageIndex, int& x, int& y, int& shelf) {
    if (ReuseSpan(w, h, pageIndex, x, y, shelf) || JoinShelves(w, h, pageIndex, x, y, shelf)) {
        ++_recycled;
        return true;
    }
    return false;
}

bool AtlasPacker::ReuseSpan(int w, int h, int& pageIndex, int& x, int& y, int& shelf) {
    // Within a shelf tall enough, the stretch of stale images and gaps wide enough whose latest use is the
    // oldest; shelves not much taller than the image first. Images this frame or the last drew from are
    // never overwritten, so nothing on screen loses its pixels.
    const long stale = _frame - 1;
    auto& slots = _slots;
    slots.clear();
    for (const auto& [key, e] : _regions)
        slots.push_back(Slot{e.region.page, e.shelf, e.x, e.width, e.used});
    slots.push_back(Slot{0, 0, 0, kWhiteBox, _frame});  // the white patch, never reused
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        return std::tie(a.page, a.shelf, a.x) < std::tie(b.page, b.shelf, b.x);
    });
    struct Best {
        int page = -1, shelf = 0, x = 0, loose = 0, height = 0;
        long used = 0;
    } best;
    for (std::size_t first = 0; first < slots.size();) {
        std::size_t last = first;
        while (last < slots.size() && slots[last].page == slots[first].page &&
               slots[last].shelf == slots[first].shelf)
            ++last;
        const Shelf& s = _pages[std::size_t(slots[first].page)].shelves[std::size_t(slots[first].shelf)];
        const int loose = h * 4 >= s.height * 3 ? 0 : 1;
        if (s.height >= h) {
            const auto consider = [&](int a) {
                if (a < s.left || a + w > s.right) return;
                long used = 0;
                for (std::size_t n = first; n < last && slots[n].x < a + w; ++n) {
                    if (slots[n].x + slots[n].w <= a) continue;
                    if (slots[n].used >= stale) return;
                    used = std::max(used, slots[n].used);
                }
                if (best.page < 0 ||
                    std::tie(loose, used, s.height) < std::tie(best.loose, best.used, best.height))
                    best = Best{slots[first].page, slots[first].shelf, a, loose, s.height, used};
            };
            consider(s.left);
            for (std::size_t n = first; n < last; ++n) {
                consider(slots[n].x);
                consider(slots[n].x + slots[n].w);
            }
        }
        first = last;
    }
    if (best.page < 0) return false;
    for (auto it = _regions.begin(); it != _regions.end();) {
        const Entry& e = it->second;
        if (e.region.page == best.page && e.shelf == best.shelf && e.x < best.x + w && e.x + e.width > best.x)
            it = _regions.erase(it);
        else
            ++it;
    }
    Shelf& s = _pages[std::size_t(best.page)].shelves[std::size_t(best.shelf)];
    s.x = std::max(s.x, best.x + w);
    pageIndex = best.page;
    shelf = best.shelf;
    x = best.x;
    y = s.y;
    return true;
}

bool AtlasPacker::JoinShelves(int w, int h, int& pageIndex, int& x, int& y, int& shelf) {
    // The least recently drawn run of neighbouring shelves tall enough together, the tighter of equals;
    // joining them lets a tall image take the place of short stale rows instead of opening a page.
    const long stale = _frame - 1;
    int bestPage = -1;
    long bestUsed = 0;
    int bestHeight = 0;
    _run.clear();  // the best run's shelves, top first
    for (std::size_t p = 0; p < _pages.size(); ++p) {
        const auto& shelves = _pages[p].shelves;
        SortShelves(_pages[p]);
        for (std::size_t first = 0; first < _order.size(); ++first) {
            int height = 0;
            long used = 0;
            const int left = shelves[std::size_t(_order[first])].left;
            for (std::size_t n = first; n < _order.size(); ++n) {
                const Shelf& s = shelves[std::size_t(_order[n])];
                if (s.used >= stale || s.left != left) break;
                height += s.height;
                used = std::max(used, s.used);
                if (height < h) continue;
                if (bestPage < 0 || used < bestUsed || (used == bestUsed && height < bestHeight)) {
                    bestPage = int(p), bestUsed = used, bestHeight = height;
                    _run.assign(_order.begin() + std::ptrdiff_t(first),
                                _order.begin() + std::ptrdiff_t(n + 1));
                }
                break;
            }
        }
    }
    if (bestPage < 0) return false;
    Page& page = _pages[std::size_t(bestPage)];
    for (auto it = _regions.begin(); it != _regions.end();) {
        const Entry& e = it->second;
        if (e.region.page == bestPage && std::find(_run.begin(), _run.end(), e.shelf) != _run.end())
            it = _regions.erase(it);
        else
            ++it;
    }
    // Joined into the run's first shelf; the others are kept so the indices entries hold stay valid, and
    // never placed into again.
    for (std::size_t n = 1; n < _run.size(); ++n) {
        Shelf& gone = page.shelves[std::size_t(_run[n])];
        gone.height = 0;
        gone.x = gone.right;
    }
    const int first = _run.front();
    Shelf& s = page.shelves[std::size_t(first)];
    s.height = bestHeight;
    // What the image leaves of a much taller run becomes a shelf of its own.
    if (h * 4 < bestHeight * 3) {
        s.height = h;
        page.shelves.push_back(Shelf{s.y + h, bestHeight - h, s.left, s.left, s.right, 0});
    }
    Shelf& home = page.shelves[std::size_t(first)];
    pageIndex = bestPage;
    shelf = first;
    x = home.left;
    y = home.y;
    home.x = home.left + w;
    return true;
}

void AtlasPacker::SortShelves(const Page& page) {
    _order.clear();
    for (std::size_t i = 0; i < page.shelves.size(); ++i)
        if (page.shelves[i].height > 0) _order.push_back(int(i));
    std::sort(_order.begin(), _order.end(), [&](int a, int b) {
        const Shelf& sa = page.shelves[std::size_t(a)];
        const Shelf& sb = page.shelves[std::size_t(b)];
        return std::tie(sa.left, sa.y) < std::tie(sb.left, sb.y);
    });
}

bool AtlasPacker::PlaceOn(Page& page, int w, int h, bool anyShelf, int& x, int& y, int& shelf) {
    for (std::size_t i = 0; i < page.shelves.size(); ++i) {
        Shelf& s = page.shelves[i];
        // Only shelves not much taller than the image, so small glyphs do not waste tall rows, unless the
        // alternative is a new page.
        if (h <= s.height && (anyShelf || h * 4 >= s.height * 3) && s.x + w <= s.right) {
            x = s.x;
            y = s.y;
            s.x += w;
            shelf = int(i);
            return true;
        }
    }
    if (anyShelf || w > kColumnWidth) return false;
    // A new shelf in the column with the most height left.
    const auto column = std::min_element(page.tops.begin(), page.tops.end());
    if (*column + h > kPageHeight) return false;
    const int left = int(column - page.tops.begin()) * kColumnWidth;
    shelf = int(page.shelves.size());
    page.shelves.push_back(Shelf{*column, h, left + w, left, left + kColumnWidth, 0});
    x = left;
    y = *column;
    *column += h;
    return true;
}

const AtlasRegion* AtlasPacker::Place(std::uint64_t key, int width, int height, AtlasBox& box) {
    if (width <= 0 || height <= 0) return nullptr;
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > kColumnWidth || h > kPageHeight) return nullptr;
    int x = 0, y = 0, pageIndex = -1, shelf = 0;
    // A page costs its full size in memory from the start, so every room in the pages there are is used,
    // and stale shelves are reused, before another is made.
    for (bool anyShelf : {false, true})
        for (std::size_t i = 0; i < _pages.size() && pageIndex < 0; ++i)
            if (PlaceOn(_pages[i], w, h, anyShelf, x, y, shelf)) pageIndex = int(i);
    if (pageIndex < 0 && !Recycle(w, h, pageIndex, x, y, shelf) && int(_pages.size()) < kMaxPages) {
        AddPage();
        if (PlaceOn(_pages.back(), w, h, false, x, y, shelf)) pageIndex = int(_pages.size()) - 1;
    }
    if (pageIndex < 0) {
        _resetPending = true;
        return nullptr;
    }
    box = AtlasBox{pageIndex, x, y, w, h};

    // Rows go up top row first, so the image's top lies at the smaller texture v.
    const Float2 texel(1.0f / float(kPageWidth), 1.0f / float(kPageHeight));
    AtlasRegion r;
    r.page = pageIndex;
    r.width = width;
    r.height = height;
    r.uv0 = Float2(float(x + kPadding), float(y + kPadding + height)) * texel;
    r.uv1 = Float2(float(x + kPadding + width), float(y + kPadding)) * texel;
    Shelf& home = _pages[std::size_t(pageIndex)].shelves[std::size_t(shelf)];
    home.used = _frame;
    Entry& e = _regions[key];
    e = Entry{r, shelf, x, w, _frame};
    return &e.region;
}

}  // namespace engine::gl
