#pragma once
// Text component: the string and its look, for UI and world-space texts alike.

#include <cstddef>
#include <string>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

// Where text sits in its box.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A rim and a drop shadow drawn behind the glyphs, so big texts read over any background. Sizes are in em,
// so they scale with the text; a colour's alpha of 0 turns its part off, and both fade with the text.
struct TextEffects {
    Color outlineColor{0.0f};
    float outline = 0.0f;  // rim width
    Color shadowColor{0.0f};
    Float2 shadow{0.0f};  // drop offset, y up

    bool HasOutline() const { return outline > 0.0f && outlineColor.a > 0.0f; }
    bool HasShadow() const { return (shadow.x != 0.0f || shadow.y != 0.0f) && shadowColor.a > 0.0f; }
};

// Plain text data. A UI rect on the same object places it on the canvas; without one it is drawn in the
// object's x-y plane, fontSize pixels being fontSize / 100 world units.
class Text final : public Component {
  public:
    // Room for a panel's longest lines, so that setting a text in play allocates nothing.
    static constexpr std::size_t ReservedText = 128;
    Text() { text.reserve(ReservedText); }
    explicit Text(std::string text) : text(std::move(text)) {
        if (this->text.capacity() < ReservedText) this->text.reserve(ReservedText);
    }
    Text(const Text& other)
        : Component(other),
          text(other.text),
          color(other.color),
          fontSize(other.fontSize),
          alignment(other.alignment),
          fontName(other.fontName),
          effects(other.effects) {}

    std::string text;
    Color color{1.0f};
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    std::string fontName = "DejaVuSans";
    TextEffects effects;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
};

}  // namespace engine
