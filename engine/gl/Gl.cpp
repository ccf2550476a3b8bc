/*
 * Builds shader programs and refills streamed vertex buffers. A program is compiled stage by
 * stage, linked, and then owned by one GlProgram; a stage or link that fails deletes the GL
 * objects made so far and throws with the driver's log.
 */
#include "engine/gl/Gl.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine::gl {

namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    // One byte less than the buffer is offered, so the log stays terminated even when it is cut
    // short.
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader ") + name +
                             (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // The destructor does not run for a constructor that throws, so the vertex shader has to be
    // deleted by hand here.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(_id, sizeof log - 1, nullptr, log);
        glDeleteProgram(_id);
        _id = 0;
        throw std::runtime_error(std::string("program ") + name + ": " + log);
    }
}

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

// The source is left with 0, which its destructor skips, so the program is deleted once.
GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id) glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void ClearGlErrors() {
    // Bounded because a lost context may report errors without end.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void StreamArrayBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // With sizes of 1000, 600 and 1500 bytes in turn, the storage is 1000, 1000 and 1500. Only the
    // first `bytes` are written; the rest is undefined and must not be drawn.
    capacity = std::max(bytes, capacity);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

}  // namespace engine::gl
