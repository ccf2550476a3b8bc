#pragma once
// Small builders for UI elements: named rectangles, images, texts, buttons and toggles.

#include <string>

#include "core/Types.hpp"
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

// The sprite of that name, or null (the image then draws its plain colour).
engine::SpritePtr FindSprite(const std::string& name);

engine::RectTransform* MakeRect(const std::string& name, engine::RectTransform* parent, const Place& place);
engine::Image* MakeImage(const std::string& name, engine::RectTransform* parent, const Place& place,
                         Color color, const std::string& sprite = {}, bool raycastTarget = false);
engine::Text* MakeText(const std::string& name, engine::RectTransform* parent, const Place& place,
                       const std::string& text, int fontSize, Color color = Color(1.0f));
// A button with an image and, when `label` is not empty, a centred "Label" text.
engine::Button* MakeButton(const std::string& name, engine::RectTransform* parent, const Place& place,
                           Color color, const std::string& label = {}, int fontSize = 56,
                           const std::string& sprite = {});
// A switch with "On" and "Off" graphics as children; starts on, showing "On".
engine::Toggle* MakeToggle(const std::string& name, engine::RectTransform* parent, const Place& place,
                           engine::GameObject** on, engine::GameObject** off);

engine::RectTransform* RectOf(engine::GameObject* object);

}  // namespace ui
