#pragma once
// OpenGL ES 3.0 entry points and the small helpers every renderer part shares.

#include <GLES3/gl3.h>

#include <cstddef>
#include <string>

namespace engine::gl {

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

// Fills array buffer `buffer` with `bytes` from `data` in fresh storage (orphaning): writing into storage
// that queued draws still read would make the driver wait for them. `capacity` keeps the largest size asked
// for, so the storage does not shrink and regrow from frame to frame. Leaves `buffer` bound.
void StreamArrayBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

// Drops errors left by earlier calls, so a later check names the right culprit.
void ClearGlErrors();

}  // namespace engine::gl
