/*
 * Readies the colour and depth of the bound draw framebuffer by covering tiles with flat quads.
 * Prepare queues quads for the released tiles, then for the changed ones, or with a layer only for
 * what CopyLayer could not fill, and draws both ranges from one streamed buffer. CopyLayer and
 * AddQuads communicate with it through _outside and _vertices, which are refilled on each call.
 * Afterwards depth testing and depth writes are on, blending and culling are off, and the depth
 * function is LEQUAL.
 */
#include "engine/gl/TileMask.hpp"

#include <algorithm>

namespace engine::gl {

namespace {

// With w at 1, uDepth passes through undivided: under the full depth range -1 is stored as depth 0
// and 1 as depth 1.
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

int TileMask::Prepare(const DamageTracker& damage, Color clear, const SceneLayer* layer, int shiftX,
                      int shiftY) {
    // Both sets of quads go up in one buffer, drawn as two ranges.
    _vertices.clear();
    AddQuads(damage.Released(), damage.Width(), damage.Height());
    const auto released = GLsizei(_vertices.size());
    // The scissor clips blits as well as draws, so it has to be off before CopyLayer runs.
    glDisable(GL_SCISSOR_TEST);
    if (layer) {
        // Copied first: a copy waits for the drawing queued before it.
        _outside.clear();
        CopyLayer(damage.Changed(), *layer, shiftX, shiftY);
        AddQuads(_outside, damage.Width(), damage.Height());
    } else {
        AddQuads(damage.Changed(), damage.Width(), damage.Height());
    }
    // Each rectangle is six vertices: one released and two changed ones give released 6 and
    // changed 12, the second draw starting at vertex 6.
    const auto changed = GLsizei(_vertices.size()) - released;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // OpenGL writes depth only while the depth test is enabled; ALWAYS then lets the quads replace
    // whatever depth the tiles held.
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
        // Released tiles keep their colour and only their depth changes. The mask must be opened
        // again before the changed tiles are painted.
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

void TileMask::CopyLayer(const std::vector<PixelRect>& rects, const SceneLayer& layer, int shiftX,
                         int shiftY) {
    const PixelRect& l = layer.Rect();
    const int lx0 = l.x + shiftX, ly0 = l.y + shiftY, lx1 = lx0 + l.width, ly1 = ly0 + l.height;
    GLint frame = 0;
    // The draw framebuffer is remembered because the read binding is pointed back at it once the
    // copies are done.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    layer.BindForReading();
    for (const PixelRect& r : rects) {
        const int x0 = std::max(r.x, lx0), y0 = std::max(r.y, ly0);
        const int x1 = std::min(r.x + r.width, lx1), y1 = std::min(r.y + r.height, ly1);
        // Rectangles that merely touch the layer's edge share no pixels with it and are cleared
        // whole.
        if (x1 <= x0 || y1 <= y0) {
            _outside.push_back(r);
            continue;
        }
        // Same size and formats: the driver copies the pixels as they are.
        glBlitFramebuffer(x0 - lx0, y0 - ly0, x1 - lx0, y1 - ly0, x0, y0, x1, y1,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        // What lies beyond the layer: below, above, then left and right of the copy.
        const int rx1 = r.x + r.width, ry1 = r.y + r.height;
        // The strips never overlap: those below and above take the full width, the side ones only
        // the copy's rows. For a 64 x 64 tile at 0, 0 and a copy starting at 10, 4 and reaching
        // its far corner, they are 64 x 4 below and 10 x 60 on the left.
        if (r.y < y0) _outside.push_back({r.x, r.y, r.width, y0 - r.y});
        if (y1 < ry1) _outside.push_back({r.x, y1, r.width, ry1 - y1});
        if (r.x < x0) _outside.push_back({r.x, y0, x0 - r.x, y1 - y0});
        if (x1 < rx1) _outside.push_back({x1, y0, rx1 - x1, y1 - y0});
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(frame));
}

void TileMask::AddQuads(const std::vector<PixelRect>& rects, int width, int height) {
    // Pixels 0 to width map to -1 to 1: in a frame 200 wide, x = 50 becomes 50 * 0.01 - 1 = -0.5.
    const float sx = 2.0f / float(width), sy = 2.0f / float(height);
    for (const PixelRect& r : rects) {
        const Float2 lo(float(r.x) * sx - 1.0f, float(r.y) * sy - 1.0f);
        const Float2 hi(float(r.x + r.width) * sx - 1.0f, float(r.y + r.height) * sy - 1.0f);
        _vertices.insert(_vertices.end(), {lo, Float2(hi.x, lo.y), hi, lo, hi, Float2(lo.x, hi.y)});
    }
}

}  // namespace engine::gl
