/*
 * Shows the debug console's entries as a Dear ImGui window and hands clicks and edits back to the
 * console. SDL events given to ProcessEvent become ImGui input, which the next visible Draw turns
 * into widgets, console calls and draw calls. The methods share the ImGui context that the
 * constructor makes current.
 */
#include "engine/sdl/ConsoleWindow.hpp"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/gl/ImGuiGles3.hpp"

namespace engine::sdl {

ConsoleWindow::ConsoleWindow(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the program
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    _renderer = std::make_unique<gl::ImGuiGles3>();
}

ConsoleWindow::~ConsoleWindow() {
    _renderer.reset();
    // Teardown reverses the constructor's order, so the SDL backend shuts down while the ImGui
    // context still exists.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ConsoleWindow::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool ConsoleWindow::WantsPointer() const {
    // ImGui refreshes its capture flags in NewFrame, which Draw skips while hidden; testing
    // _visible keeps a stale flag from withholding input from the game.
    return _visible && ImGui::GetIO().WantCaptureMouse;
}

bool ConsoleWindow::WantsKeyboard() const {
    return _visible && ImGui::GetIO().WantCaptureKeyboard;
}

void ConsoleWindow::Build(DebugConsole& console) {
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    // Passing &_visible adds a close button that clears the flag, so the next Draw returns early.
    // End must follow even when Begin returns false, as for a collapsed window.
    if (!ImGui::Begin("Debug console", &_visible, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::End();
        return;
    }
    // Index loop with a fresh look each step: an entry's callback may register or replace entries.
    for (std::size_t i = 0; i < console.Entries().size(); ++i) {
        const DebugConsole::Entry& e = console.Entries()[i];
        if (e.kind == DebugConsole::Kind::Action) {
            if (ImGui::Button(e.name.c_str())) {
                // Copied first, since the callback may change the list that e refers into.
                const std::string name = e.name;
                console.Run(name);
            }
        } else if (!e.set) {
            ImGui::Text("%s: %d", e.name.c_str(), e.get ? e.get() : 0);
        } else {
            int value = e.get ? e.get() : 0;
            if (ImGui::InputInt(e.name.c_str(), &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) {
                const std::string name = e.name;
                console.Set(name, value);
            }
        }
    }
    ImGui::End();
}

int ConsoleWindow::Draw(DebugConsole& console, int width, int height) {
    if (!_visible) return 0;
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Readable on tall and HiDPI frames alike: the default font is made for about 800 pixel high screens.
    io.FontGlobalScale = std::max(1.0f, float(height) / 800.0f);
    ImGui::NewFrame();
    Build(console);
    ImGui::Render();
    return _renderer->Render(ImGui::GetDrawData(), width, height);
}

}  // namespace engine::sdl
