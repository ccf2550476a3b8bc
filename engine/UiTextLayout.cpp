#include "engine/UiTextLayout.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/RectTransform.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"

namespace engine {

float ApproxTextMeasurer::Width(std::string_view text, const std::string&, int fontSize) const {
    int glyphs = 0;
    for (unsigned char c : text)
        glyphs += (c & 0xC0) != 0x80;  // count UTF-8 lead bytes only
    return 0.55f * float(fontSize) * float(glyphs);
}

float ApproxTextMeasurer::LineHeight(const std::string&, int fontSize) const {
    return 1.2f * float(fontSize);
}

namespace {

struct Span {
    std::size_t begin, end;
};

// Greedy word wrap of one paragraph [begin, end) of `s`.
template <class Emit>
void WrapParagraph(std::string_view s, std::size_t begin, std::size_t end, float maxWidth, const Text& text,
                   int fontSize, const TextMeasurer& m, Emit&& emit) {
    std::size_t lineStart = begin;
    std::size_t lastFit = begin;  // end of the last word that fitted on the current line
    std::size_t i = begin;
    while (i <= end) {
        if (i == end || s[i] == ' ') {
            const bool fits = maxWidth <= 0.0f || m.Width(s.substr(lineStart, i - lineStart), text.fontName,
                                                          fontSize) <= maxWidth;
            if (!fits && lastFit > lineStart) {
                emit(Span{lineStart, lastFit});
                lineStart = lastFit;
                while (lineStart < end && s[lineStart] == ' ')
                    ++lineStart;
                lastFit = lineStart;
                i = lineStart;
                continue;
            }
            lastFit = i;
        }
        ++i;
    }
    emit(Span{lineStart, end});
}

}  // namespace

void LayoutText(const Text& text, const RectTransform& rect, const TextMeasurer& m,
                std::vector<UiTextLine>& out) {
    const std::string_view s = text.text;
    if (s.empty() || text.fontSize <= 0) return;
    // Layout reads the Transform's matrix, so bring the rectangle's placement up to date first.
    const_cast<RectTransform&>(rect).Refresh();
    const Rect r = rect.GetRect();
    const std::size_t first = out.size();

    // Lay out at y = 0 downwards first; the block is shifted into place once its height is known. A text
    // too large for its rectangle is set again a size smaller, down to a floor where it may overflow.
    const int smallest = std::max(1, text.fontSize * 2 / 5);
    int size = text.fontSize;
    float y = 0.0f;
    for (;;) {
        out.resize(first);
        const float lineHeight = m.LineHeight(text.fontName, size);
        y = 0.0f;
        bool tooWide = false;
        std::size_t paragraph = 0;
        while (paragraph <= s.size()) {
            std::size_t stop = s.find('\n', paragraph);
            if (stop == std::string_view::npos) stop = s.size();
            WrapParagraph(s, paragraph, stop, r.width, text, size, m, [&](Span span) {
                UiTextLine line;
                line.text = &text;
                line.begin = std::uint32_t(span.begin);
                line.length = std::uint32_t(span.end - span.begin);
                const float w = m.Width(s.substr(span.begin, span.end - span.begin), text.fontName, size);
                tooWide = tooWide || (r.width > 0.0f && w > r.width);
                y -= lineHeight;
                line.corners = {Float2(0, y), Float2(0, y + lineHeight), Float2(w, y + lineHeight),
                                Float2(w, y)};
                out.push_back(line);
            });
            paragraph = stop + 1;
        }
        const bool tooTall = r.height > 0.0f && -y > r.height;
        if ((!tooWide && !tooTall) || size <= smallest) break;
        size = std::max(smallest, size * 9 / 10);
    }

    const int a = int(text.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockHeight = -y;
    const float top = row == 0   ? r.y + r.height
                      : row == 1 ? r.y + (r.height + blockHeight) * 0.5f
                                 : r.y + blockHeight;

    const Mat4& toScreen = rect.GetTransform()->LocalToWorldMatrix();
    const float pixelSize = float(size) * glm::length(Float3(toScreen * Float4(0, 1, 0, 0)));
    for (std::size_t i = first; i < out.size(); ++i) {
        UiTextLine& line = out[i];
        const float w = line.corners[2].x;
        const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        for (Float2& c : line.corners)
            c = Float2(toScreen * Float4(c.x + x, c.y + top, 0.0f, 1.0f));
        line.pixelSize = pixelSize;
    }
}

}  // namespace engine
