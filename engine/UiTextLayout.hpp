#pragma once
// Placing a Text inside its UI rectangle: line breaks, word wrap and the nine alignments.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

class Text;
class RectTransform;

// Font metrics in the text's own units (canvas units for UI). The windowed backend supplies real ones.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual float Width(std::string_view text, const std::string& font, int fontSize) const = 0;
    virtual float LineHeight(const std::string& font, int fontSize) const = 0;
};

// Fixed-advance estimate for headless runs: 0.55 em per character, lines 1.2 em apart.
class ApproxTextMeasurer final : public TextMeasurer {
  public:
    float Width(std::string_view text, const std::string& font, int fontSize) const override;
    float LineHeight(const std::string& font, int fontSize) const override;
};

// One laid-out line: bytes [begin, begin + length) of the text, drawn into a screen-pixel box whose corners
// run bottom-left, top-left, top-right, bottom-right; pixelSize is the font size on screen.
struct UiTextLine {
    const Text* text = nullptr;
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
    std::array<Float2, 4> corners{};
    float pixelSize = 0.0f;
};

// Breaks at '\n' and, when a line is wider than the rectangle, between words (a word is never split). A text
// that still does not fit is set smaller, down to two fifths of its size, where it may overflow. Lines are
// aligned as a block inside the rectangle. Appends to `out`.
void LayoutText(const Text& text, const RectTransform& rect, const TextMeasurer& measurer,
                std::vector<UiTextLine>& out);

}  // namespace engine
