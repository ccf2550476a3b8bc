#pragma once
// Tweens of UI elements: fades, fill amounts, anchored positions and scale, on the generic tween engine.

#include "engine/Math.hpp"
#include "engine/Tween.hpp"

namespace engine {

class Graphic;
class Image;
class RectTransform;
class GameObject;

// A rectangle's tweens (anchored position, scale) target its Transform, like every transform tween, so
// Tween::Kill(rect->GetTransform()) or UiTween::Kill(rect) stops them all. Colour, fade and fill tweens
// target the graphic. Each is linked to the element's object and stops when it is destroyed.
class UiTween {
  public:
    static TweenHandle Fade(Graphic* graphic, float endAlpha, float duration);
    static TweenHandle ToColor(Graphic* graphic, Color end, float duration);
    static TweenHandle FillAmount(Image* image, float end, float duration);
    static TweenHandle AnchorPos(RectTransform* rect, Float2 end, float duration);
    static TweenHandle AnchorPosX(RectTransform* rect, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform* rect, float end, float duration);
    static TweenHandle Scale(RectTransform* rect, float end, float duration);
    static TweenHandle Scale(RectTransform* rect, Float3 end, float duration);

    // The rectangle's (that is, its Transform's) tweens; returns how many were killed.
    static int Kill(const RectTransform* rect, bool complete = false);
    static bool IsTweening(const RectTransform* rect);
    // Every tween on the object: its Transform's and each of its components'.
    static int Kill(const GameObject* object, bool complete = false);
};

}  // namespace engine
