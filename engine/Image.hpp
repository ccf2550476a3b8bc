#pragma once
// UI image: a sprite (or plain colour) filling its rectangle, optionally cut by a fill amount.

#include <memory>

#include "engine/Graphic.hpp"
#include "engine/Sprite.hpp"

namespace engine {

// How a plain-colour image is shaped: rounded corners (in canvas units), a shade from a lighter top to a
// darker bottom (0 flat, 1 strong), and a darker lip of `lip` canvas units along the bottom, as a pressable
// button has. Its edges are softened over a pixel, so the corners do not stair-step.
struct Surface {
    float radius = 0.0f;
    float shade = 0.0f;
    float lip = 0.0f;
};

// A rounded surface is drawn as nine slices (and a split at its middle, where the shade turns) of one
// small picture: a corner mask, the coverage of a quarter disc of `radius` whole pixels, its texels one
// pixel each. Texel 0 lies half a pixel outside the shape's edge and texel radius + 1 on its straight part;
// a mask is radius + 2 texels square, and the painter keeps one per radius, so the shapes cost a few
// triangles each instead of a fan of thin ones every frame.
inline constexpr int kLargestCornerMask = 250;
// Coverage (0..1) of texel (i, j) of the corner mask of `radius` pixels, the outer corner at (0, 0).
float CornerMaskCoverage(int radius, int i, int j);

// Filled images show fillAmount (0..1) of themselves: a bar growing from one side, or a pie sweeping from
// an edge. Origins: horizontal 0 left / 1 right; vertical 0 bottom / 1 top; radial 0 bottom, 1 right, 2 top,
// 3 left.
class Image final : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() = default;

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1; NaN counts as 0.
    void SetFillAmount(float amount);

    const Surface& GetSurface() const { return _surface; }
    void SetSurface(const Surface& surface) { _surface = surface; }
    // The corner mask the triangles of the last AppendGeometry sample, by radius in pixels; their uv are
    // then 0..1 across that mask. 0 when they sample none (a sprite, square corners, nothing drawn).
    int CornerMask() const { return _cornerMask; }

    void AppendGeometry(std::vector<UiVertex>& triangles) const override;
    std::unique_ptr<Component> Clone() const override;

  private:
    Image(const Image& other) = default;
    void AppendRadial(std::vector<UiVertex>& out) const;
    bool Rounded() const { return _surface.radius > 0.0f && !_sprite; }
    // The part uvMin..uvMax of the rectangle as a rounded, shaded shape with its lip.
    void AppendRounded(std::vector<UiVertex>& out, Float2 uvMin, Float2 uvMax) const;

    SpritePtr _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    Surface _surface;
    mutable int _cornerMask = 0;  // set by AppendGeometry, which the painter calls just before reading it
};

}  // namespace engine
