#pragma once
// Root of a UI tree: maps canvas units onto the screen.

#include <memory>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

class RectTransform;

// Put on a root object (it adds a RectTransform if missing). The canvas covers the screen; its scale factor
// is a blend, in log space, of screen/reference width and screen/reference height: match 0 follows the width,
// 1 (the default) the height, so a 1920-pixel-high screen has exactly 1080x1920 units at 9:16 and wider
// screens gain units sideways. World positions under a canvas are screen pixels (origin bottom-left, y up).
class Canvas final : public Component {
  public:
    Canvas() = default;

    Float2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Float2 r);
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    // When set, the whole reference area stays on screen: a screen narrower (or flatter) than the reference
    // scales by the side that would otherwise cut controls off, whatever the match says.
    bool KeepsReferenceVisible() const { return _keepReferenceVisible; }
    void SetKeepReferenceVisible(bool keep) { _keepReferenceVisible = keep; }
    // Higher orders draw and receive the pointer above lower ones; ties go by scene root order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The screen in canvas units.
    Float2 Size() const;
    // Scale factor for a screen size, without a canvas (e.g. for reference-unit screen sizes).
    static float ScaleFactorFor(Float2 screen, Float2 reference, float match);

    RectTransform* GetRectTransform() const { return _rect; }
    // Re-reads the screen and places the canvas object.
    void Refresh();

    std::unique_ptr<Component> Clone() const override;

  protected:
    void Awake() override;
    void Attached() override;
    void Detaching() override;

  private:
    Canvas(const Canvas& other);
    Float2 ScreenSize() const;

    Float2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 1.0f;
    bool _keepReferenceVisible = false;
    int _sortingOrder = 0;
    RectTransform* _rect = nullptr;
};

}  // namespace engine
