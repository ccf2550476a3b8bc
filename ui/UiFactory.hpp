#pragma once
// Small builders for UI elements: named rectangles, images, texts, buttons and toggles.

#include <string>

#include "core/Types.hpp"
#include "engine/Image.hpp"
#include "engine/Sprite.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

namespace ui {

// Anchors, pivot, anchored position and size of a rectangle, in canvas units.
struct Place {
    Float2 anchorMin{0.5f};
    Float2 anchorMax{0.5f};
    Float2 position{0.0f};
    Float2 size{100.0f};
    Float2 pivot{0.5f};

    // A point anchor (anchorMin == anchorMax).
    static Place At(Float2 anchor, Float2 position, Float2 size) {
        return {anchor, anchor, position, size, {0.5f, 0.5f}};
    }
    // Stretched over the whole parent.
    static Place Fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}}; }
};

// Anchors of a portrait screen, for readable layouts.
inline constexpr Float2 kCenter{0.5f, 0.5f};
inline constexpr Float2 kTop{0.5f, 1.0f};
inline constexpr Float2 kBottom{0.5f, 0.0f};
inline constexpr Float2 kTopLeft{0.0f, 1.0f};
inline constexpr Float2 kTopRight{1.0f, 1.0f};
inline constexpr Float2 kBottomLeft{0.0f, 0.0f};
inline constexpr Float2 kBottomRight{1.0f, 0.0f};

// The interface's type: body texts in the regular face; titles, numbers and buttons in a bold one, narrow
// enough that a bold title takes no more room than a regular one would.
inline constexpr const char* kBoldFont = "DejaVuSansCondensed-Bold";

// The interface's surfaces: cards (panels, the tutorial card, counters) rounded and softly shaded, buttons
// shaded more and standing on a darker lip.
inline constexpr engine::Surface kCardSurface{28.0f, 0.22f, 0.0f};
inline constexpr engine::Surface kChipSurface{18.0f, 0.25f, 0.0f};
inline constexpr engine::Surface kButtonSurface{26.0f, 0.35f, 10.0f};
// Ends fully round, for bars and badges.
inline constexpr engine::Surface kPill{1000.0f, 0.25f, 0.0f};

// Bold, for numbers and short labels.
engine::Text* Bold(engine::Text* text);
// Bold with a dark rim and a drop shadow, for big texts over the board or a panel.
engine::Text* Headline(engine::Text* text);
engine::Image* Shaped(engine::Image* image, const engine::Surface& surface);

// The sprite of that name, or null (the image then draws its plain colour).
engine::SpritePtr FindSprite(const std::string& name);

engine::RectTransform* MakeRect(const std::string& name, engine::RectTransform* parent, const Place& place);
engine::Image* MakeImage(const std::string& name, engine::RectTransform* parent, const Place& place,
                         Color color, const std::string& sprite = {}, bool raycastTarget = false);
engine::Text* MakeText(const std::string& name, engine::RectTransform* parent, const Place& place,
                       const std::string& text, int fontSize, Color color = Color(1.0f));
// A button with an image and, when `label` is not empty, a centred bold "Label" text. A plain-colour button
// gets the button surface.
engine::Button* MakeButton(const std::string& name, engine::RectTransform* parent, const Place& place,
                           Color color, const std::string& label = {}, int fontSize = 56,
                           const std::string& sprite = {});
// A switch with "On" and "Off" graphics as children; starts on, showing "On".
engine::Toggle* MakeToggle(const std::string& name, engine::RectTransform* parent, const Place& place,
                           engine::GameObject** on, engine::GameObject** off);

engine::RectTransform* RectOf(engine::GameObject* object);

}  // namespace ui
