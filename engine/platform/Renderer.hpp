#pragma once
// What draws a frame: the scene's plain data through a camera, the UI canvas and the debug console.

namespace engine {

class Camera;
class DebugConsole;
class Scene;
class TextMeasurer;
class UiSystem;

// Everything one frame shows; the renderer reaches nothing else.
struct Frame {
    const Scene& scene;
    const Camera* camera = nullptr;   // null: no scene drawn
    UiSystem* canvas = nullptr;       // null: no UI
    DebugConsole* console = nullptr;  // what a shown console lists and runs
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Draw(const Frame& frame) = 0;
    // Text metrics that match what is drawn, for the canvas's layout; null: the canvas keeps its own.
    virtual const TextMeasurer* Measurer() const { return nullptr; }
};

}  // namespace engine
