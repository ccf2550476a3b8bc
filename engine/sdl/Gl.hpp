#pragma once
// OpenGL ES 3.0 entry points and the small helpers every renderer part shares.

#include <GLES3/gl3.h>

#include <string>

namespace engine::sdl {

// A linked GLSL ES 3.00 program; move-only, deleted with its owner. Compile errors throw std::runtime_error.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

  private:
    GLuint _id = 0;
};

// Drops errors left by earlier calls, so a later check names the right culprit.
void ClearGlErrors();

}  // namespace engine::sdl
