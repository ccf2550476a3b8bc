#pragma once
// The development console: a Dear ImGui window over the game listing the debug console's options.

#include <memory>

#include "engine/DebugConsole.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine::gl {
class ImGuiGles3;
}  // namespace engine::gl

namespace engine::sdl {

// Int fields for properties (typed values apply on Enter, the step buttons at once), plain values for
// read-only ones, and a button per action. Owns the ImGui context while it exists.
class ConsoleWindow {
  public:
    ConsoleWindow(SDL_Window* window, void* glContext);
    ~ConsoleWindow();
    ConsoleWindow(const ConsoleWindow&) = delete;
    ConsoleWindow& operator=(const ConsoleWindow&) = delete;

    void ProcessEvent(const SDL_Event& event);
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }
    // Whether the window is under the pointer or being typed into, so the game should not get the input.
    bool WantsPointer() const;
    bool WantsKeyboard() const;

    // Lays out and draws the window over the bound framebuffer; returns the draw calls.
    int Draw(DebugConsole& console, int width, int height);

  private:
    void Build(DebugConsole& console);

    std::unique_ptr<gl::ImGuiGles3> _renderer;
    bool _visible = false;
};

}  // namespace engine::sdl
