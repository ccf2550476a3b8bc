/*
 * Builds UI objects in layers: MakeRect creates a named object with its rectangle, MakeImage and
 * MakeText each put one component on such a rectangle, and MakeButton and MakeToggle combine these
 * into whole controls. The styling helpers change the component they are given and return the same
 * pointer, so they can wrap a Make call directly. No state is kept between calls; what is built
 * hangs under the parent passed in, or has no parent when that is null.
 */
#include "ui/UiFactory.hpp"

#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"
#include "engine/Toggle.hpp"

namespace ui {

engine::SpritePtr FindSprite(const std::string& name) {
    // The engine is asked for only once HasCurrent has confirmed it; without one the result is
    // null, the same as for an empty name.
    if (name.empty() || !engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().GetResources().FindSprite(name);
}

engine::Text* Bold(engine::Text* text) {
    text->fontName = kBoldFont;
    return text;
}

engine::Text* Headline(engine::Text* text) {
    Bold(text);
    text->effects.outlineColor = Color(0.06f, 0.05f, 0.14f, 0.9f);
    text->effects.outline = 0.06f;
    text->effects.shadowColor = Color(0.0f, 0.0f, 0.05f, 0.45f);
    text->effects.shadow = Float2(0.03f, -0.07f);
    return text;
}

engine::Image* Shaped(engine::Image* image, const engine::Surface& surface) {
    image->SetSurface(surface);
    return image;
}

engine::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* MakeRect(const std::string& name, engine::RectTransform* parent, const Place& place) {
    auto* object = engine::GameObject::Create(name, parent != nullptr ? parent->GetTransform() : nullptr);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetPivot(place.pivot);
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.position);
    return rect;
}

engine::Image* MakeImage(const std::string& name, engine::RectTransform* parent, const Place& place,
                         Color color, const std::string& sprite, bool raycastTarget) {
    auto* rect = MakeRect(name, parent, place);
    auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetSprite(FindSprite(sprite));
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::Text* MakeText(const std::string& name, engine::RectTransform* parent, const Place& place,
                       const std::string& text, int fontSize, Color color) {
    auto* rect = MakeRect(name, parent, place);
    auto* label = rect->GetGameObject()->AddComponent<engine::Text>(text);
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

// The label's rectangle stretches over the button but gives up the lip's 10 units of height and
// moves up by half of that, 5. Its top therefore stays on the button's top edge while its bottom
// ends 10 above the button's.
engine::Button* MakeButton(const std::string& name, engine::RectTransform* parent, const Place& place,
                           Color color, const std::string& label, int fontSize, const std::string& sprite) {
    auto* image = MakeImage(name, parent, place, color, sprite, true);
    // A fully transparent button gets no surface. The test looks at the sprite's name, not at
    // whether a sprite was found.
    if (sprite.empty() && color.a > 0.0f) image->SetSurface(kButtonSurface);
    auto* rect = image->GetRectTransform();
    // The label sits on the face, above the lip.
    if (!label.empty())
        Bold(MakeText(
            "Label", rect,
            Place{{0, 0}, {1, 1}, {0, kButtonSurface.lip / 2}, {0, -kButtonSurface.lip}, {0.5f, 0.5f}}, label,
            fontSize));
    return rect->GetGameObject()->AddComponent<engine::Button>();
}

engine::Toggle* MakeToggle(const std::string& name, engine::RectTransform* parent, const Place& place,
                           engine::GameObject** on, engine::GameObject** off) {
    // Of the images here only the track is a raycast target, as the toggle sits on the same
    // object.
    auto* image = MakeImage(name, parent, place, Color(0.22f, 0.24f, 0.36f, 1.0f), "ui_switch_track", true);
    auto* rect = image->GetRectTransform();
    // Each knob is a square 16 smaller than the track's height, centred half that height in from
    // its end. A track 80 high gives knobs of 64 centred 40 in, which leaves 8 free above, below
    // and on the outer side.
    const Float2 knob{place.size.y - 16.0f};
    auto* onKnob = MakeImage("On", rect, Place::At({1.0f, 0.5f}, {-place.size.y * 0.5f, 0.0f}, knob),
                             Color(0.35f, 0.82f, 0.45f, 1.0f), "ui_switch_on");
    MakeText("Label", onKnob->GetRectTransform(), Place::Fill(), "ON", 30);
    auto* offKnob = MakeImage("Off", rect, Place::At({0.0f, 0.5f}, {place.size.y * 0.5f, 0.0f}, knob),
                              Color(0.55f, 0.55f, 0.6f, 1.0f), "ui_switch_off");
    MakeText("Label", offKnob->GetRectTransform(), Place::Fill(), "OFF", 30);
    // The visible knob has to agree with the state given to the toggle below, so a different
    // starting state means changing both.
    offKnob->GetGameObject()->SetActive(false);
    // Either out pointer may be null when the caller has no use for that graphic.
    if (on != nullptr) *on = onKnob->GetGameObject();
    if (off != nullptr) *off = offKnob->GetGameObject();
    auto* toggle = rect->GetGameObject()->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    return toggle;
}

}  // namespace ui
