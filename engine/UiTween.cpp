/*
 * Builds UI tweens by wrapping an element's getter and setter in lambdas and handing them to the
 * generic tween engine. The lambdas hold plain pointers, so the target given to each tween is what
 * ties it to its element. Kill and IsTweening look tweens up by that same target, cast to the same
 * Component pointer type as when it was set.
 */
#include "engine/UiTween.hpp"

#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/RectTransform.hpp"

namespace engine {

TweenHandle UiTween::Fade(Graphic* graphic, float endAlpha, float duration) {
    return Tween::To([graphic] { return graphic->Alpha(); }, [graphic](float a) { graphic->SetAlpha(a); },
                     endAlpha, duration)
        .SetTarget(static_cast<const Component*>(graphic));
}

// Writes the whole colour, alpha included, so running it together with Fade on one graphic has
// both setting alpha.
TweenHandle UiTween::ToColor(Graphic* graphic, Color end, float duration) {
    return Tween::To([graphic] { return graphic->GetColor(); }, [graphic](Float4 c) { graphic->SetColor(c); },
                     end, duration)
        .SetTarget(static_cast<const Component*>(graphic));
}

TweenHandle UiTween::FillAmount(Image* image, float end, float duration) {
    return Tween::To([image] { return image->FillAmount(); }, [image](float f) { image->SetFillAmount(f); },
                     end, duration)
        .SetTarget(static_cast<const Component*>(image));
}

// The rectangle must not be null: its Transform is fetched right here, not at the first step.
TweenHandle UiTween::AnchorPos(RectTransform* rect, Float2 end, float duration) {
    return Tween::To([rect] { return rect->AnchoredPosition(); },
                     [rect](Float2 p) { rect->SetAnchoredPosition(p); }, end, duration)
        .SetTarget(static_cast<const Component*>(rect->GetTransform()));
}

// Reads and writes x alone, so it can run beside AnchorPosY on the same rectangle.
TweenHandle UiTween::AnchorPosX(RectTransform* rect, float end, float duration) {
    return Tween::To([rect] { return rect->AnchoredPosition().x; },
                     [rect](float x) { rect->SetAnchoredPositionX(x); }, end, duration)
        .SetTarget(static_cast<const Component*>(rect->GetTransform()));
}

TweenHandle UiTween::AnchorPosY(RectTransform* rect, float end, float duration) {
    return Tween::To([rect] { return rect->AnchoredPosition().y; },
                     [rect](float y) { rect->SetAnchoredPositionY(y); }, end, duration)
        .SetTarget(static_cast<const Component*>(rect->GetTransform()));
}

TweenHandle UiTween::Scale(RectTransform* rect, float end, float duration) {
    return Scale(rect, Float3(end, end, end), duration);
}

TweenHandle UiTween::Scale(RectTransform* rect, Float3 end, float duration) {
    // No SetTarget here: Kill and IsTweening count on Tween::Scale to target the Transform itself.
    return Tween::Scale(rect->GetTransform(), end, duration);
}

int UiTween::Kill(const RectTransform* rect, bool complete) {
    return rect ? Tween::Kill(static_cast<const Component*>(rect->GetTransform()), complete) : 0;
}

bool UiTween::IsTweening(const RectTransform* rect) {
    return rect && Tween::IsTweening(static_cast<const Component*>(rect->GetTransform()));
}

// Position and scale tweens sit on the Transform, fades and fills on the components, so both are
// searched and the counts added. Null gives 0.
int UiTween::Kill(const GameObject* object, bool complete) {
    if (!object) return 0;
    int killed = Tween::Kill(static_cast<const Component*>(object->GetTransform()), complete);
    for (const auto& c : object->Components())
        killed += Tween::Kill(static_cast<const Component*>(c.get()), complete);
    return killed;
}

}  // namespace engine
