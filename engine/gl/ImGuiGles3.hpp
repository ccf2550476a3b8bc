#pragma once
// Draws Dear ImGui's frame with GLSL ES 3.00, so the debug console runs on the same context as the game.

#include "engine/gl/Gl.hpp"

struct ImDrawData;

namespace engine::gl {

// Owns the font texture and buffers of the current ImGui context; create after ImGui::CreateContext.
class ImGuiGles3 {
  public:
    ImGuiGles3();
    ~ImGuiGles3();
    ImGuiGles3(const ImGuiGles3&) = delete;
    ImGuiGles3& operator=(const ImGuiGles3&) = delete;

    // Draws into the bound framebuffer of width x height pixels; returns the draw calls.
    int Render(const ImDrawData* data, int width, int height);

  private:
    GlProgram _program;
    GLint _uProjection = -1, _uTexture = -1;
    GLuint _vao = 0, _vbo = 0, _ibo = 0, _font = 0;
};

}  // namespace engine::gl
