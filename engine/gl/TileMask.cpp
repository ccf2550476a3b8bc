#include "engine/gl/TileMask.hpp"

namespace engine::gl {

namespace {

const char* const kVertex = R"(#version 300 es
uniform float uDepth;
layout(location = 0) in vec2 aPosition;
void main() {
    gl_Position = vec4(aPosition, uDepth, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

}  // namespace

TileMask::TileMask() : _program("tile mask", kVertex, kFragment) {
    _uColor = _program.Uniform("uColor");
    _uDepth = _program.Uniform("uDepth");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Float2), nullptr);
    glBindVertexArray(0);
}

TileMask::~TileMask() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

int TileMask::Prepare(const DamageTracker& damage, Color clear) {
    // Both sets of quads go up in one buffer, drawn as two ranges.
    _vertices.clear();
    AddQuads(damage.Released(), damage.Width(), damage.Height());
    const auto released = GLsizei(_vertices.size());
    AddQuads(damage.Changed(), damage.Width(), damage.Height());
    const auto changed = GLsizei(_vertices.size()) - released;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDepthRangef(0.0f, 1.0f);
    glUseProgram(_program.Id());
    glBindVertexArray(_vao);
    if (!_vertices.empty())
        StreamArrayBuffer(_vbo, _capacity, _vertices.data(), _vertices.size() * sizeof(Float2));
    int calls = 0;
    if (released > 0) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUniform1f(_uDepth, -1.0f);
        glDrawArrays(GL_TRIANGLES, 0, released);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ++calls;
    }
    if (changed > 0) {
        glUniform4f(_uColor, clear.r, clear.g, clear.b, 1.0f);
        glUniform1f(_uDepth, 1.0f);
        glDrawArrays(GL_TRIANGLES, released, changed);
        ++calls;
    }
    glBindVertexArray(0);
    glDepthFunc(GL_LEQUAL);
    return calls;
}

void TileMask::AddQuads(const std::vector<PixelRect>& rects, int width, int height) {
    const float sx = 2.0f / float(width), sy = 2.0f / float(height);
    for (const PixelRect& r : rects) {
        const Float2 lo(float(r.x) * sx - 1.0f, float(r.y) * sy - 1.0f);
        const Float2 hi(float(r.x + r.width) * sx - 1.0f, float(r.y + r.height) * sy - 1.0f);
        _vertices.insert(_vertices.end(), {lo, Float2(hi.x, lo.y), hi, lo, hi, Float2(lo.x, hi.y)});
    }
}

}  // namespace engine::gl
