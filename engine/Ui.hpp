#pragma once
// The UI event system: pointer hit-testing, clicks, and the draw list of every canvas.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Graphic.hpp"
#include "engine/Math.hpp"
#include "engine/UiTextLayout.hpp"

namespace engine {

class Engine;
class Canvas;
class Selectable;
class GameObject;
class Text;
class ParticleSystem;

// Everything the UI draws this frame, back to front. An item is a graphic (its triangles in `vertices`), a
// Text on a UI rectangle (its lines in `lines`; `first` and `count` index the matching array), or a particle
// system on a UI rectangle with live particles (in screen pixels, as the rectangle's transform places them).
struct UiDrawList {
    struct Item {
        const Graphic* graphic = nullptr;
        const Text* text = nullptr;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        const ParticleSystem* particles = nullptr;
    };
    std::vector<UiVertex> vertices;
    std::vector<UiTextLine> lines;
    std::vector<Item> items;
    void Clear() {
        vertices.clear();
        lines.clear();
        items.clear();
    }
};

// Runs the UI for one engine; create it right after the engine so its update callback runs before the game's
// (clicks then land between frames' system passes, never inside one). The most recent one is Current().
// Destroy it before its engine.
//
// Stacking: canvases by sorting order, then scene root order; within a canvas, later siblings and deeper
// children lie on top. Only active objects with enabled graphics take part.
class UiSystem {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Current();

    // Presses on button 0 down, clicks on button 0 up over the same control. Called by the engine each frame.
    void Update();
    // Whether the pointer is over a raycast target this frame (computed on first use in a frame).
    bool IsPointerOverUi();
    // Topmost raycast target at a screen point, else nullptr.
    Graphic* Raycast(Float2 screenPoint);
    // The control a press at this point would go to, else nullptr.
    Selectable* ControlAt(Float2 screenPoint);
    // Screen-space centre of the first active object of that name that has a control (else any UI
    // rectangle of that name); nothing when there is none or it is hidden.
    std::optional<Float2> FindControl(std::string_view name);
    // Screen-pixel corners of the same object (bottom-left, top-left, top-right, bottom-right).
    std::optional<std::array<Float2, 4>> FindControlCorners(std::string_view name);
    // Refills `list` with the frame's geometry.
    void BuildDrawList(UiDrawList& list);
    // Font metrics for text layout; not owned, null restores the headless estimate.
    void SetTextMeasurer(const TextMeasurer* measurer) { _measurer = measurer ? measurer : &_approx; }
    const TextMeasurer& GetTextMeasurer() const { return *_measurer; }

    // Drops a control that is going away (Selectable calls this).
    void Forget(const Selectable* control);

  private:
    const RectTransform* FindControlRect(std::string_view name);
    void CollectCanvases();
    template <class Visit>
    void Walk(Visit&& visit);

    Engine& _engine;
    std::uint32_t _callback = 0;
    std::vector<Canvas*> _canvases;
    ApproxTextMeasurer _approx;
    const TextMeasurer* _measurer = &_approx;
    Selectable* _pressed = nullptr;
    long _hoverFrame = -1;
    Float2 _hoverPoint{0.0f};
    bool _hoverResult = false;
};

// Static access to the current UI system; harmless (false / nothing) when there is none.
class Ui {
  public:
    static bool IsPointerOverUi();
    static std::optional<Float2> FindControl(std::string_view name);
    static std::optional<std::array<Float2, 4>> FindControlCorners(std::string_view name);
};

}  // namespace engine
