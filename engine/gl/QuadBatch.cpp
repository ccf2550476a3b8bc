/*
 * Gathers textured triangles into one vertex array, remembers which stretches share an atlas page,
 * and draws them with one shader. Triangles go into the open segment, which EndSegment closes with
 * a matrix of its own. Survey then records each triangle's screen bounds, Cull copies those
 * touching damaged tiles into a second set of arrays, and Upload and Draw use the set that the
 * _culled flag selects. A frame therefore goes Clear, add, EndSegment, Survey, Cull, Upload, Draw,
 * with no triangles added once Cull has run.
 */
#include "engine/gl/QuadBatch.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

namespace {

const char* const kVertex = R"(#version 300 es
uniform mat4 uViewProj;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Adding 0.5 rounds to the nearest step instead of cutting down: 0.5 gives 127.5 + 0.5 = 128. The
// clamp comes first because converting a float that does not fit the byte is undefined.
std::uint8_t Byte(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

QuadBatch::QuadBatch(const Atlas& atlas) : _atlas(atlas), _program("quad", kVertex, kFragment) {
    _uViewProj = _program.Uniform("uViewProj");
    _uTexture = _program.Uniform("uTexture");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto stride = GLsizei(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE makes the GPU scale the bytes 0..255 to 0..1, so the shader gets plain fractions
    // while a colour costs four bytes a vertex.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, rgba)));
    glBindVertexArray(0);
    _vertices.reserve(4096);
    _runs.reserve(64);
    _segments.reserve(8);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void QuadBatch::Clear() {
    _vertices.clear();
    _runs.clear();
    _segments.clear();
    _openRun = 0;
}

QuadVertex QuadBatch::Vertex(Float3 position, Float2 uv, Color c) {
    QuadVertex v;
    v.position = position;
    v.uv = uv;
    // Colour is multiplied by alpha before it is rounded: red 1.0 at alpha 0.5 is stored as 128.
    v.rgba[0] = Byte(c.r * c.a);
    v.rgba[1] = Byte(c.g * c.a);
    v.rgba[2] = Byte(c.b * c.a);
    v.rgba[3] = Byte(c.a);
    return v;
}

void QuadBatch::Triangle(int page, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
    // A run grows only if it belongs to the open segment and has the same page. Without the first
    // test, a triangle on page 2 added just after a segment that ended on page 2 would extend the
    // closed segment's run and be drawn with its matrix.
    if (_runs.size() == _openRun || _runs.back().page != page)
        _runs.push_back(Run{page, std::uint32_t(_vertices.size()), 0});
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _runs.back().count += 3;
}

void QuadBatch::Quad(int page, const Float3 (&p)[4], const Float2 (&uv)[4], Color color) {
    const QuadVertex bl = Vertex(p[0], uv[0], color), tl = Vertex(p[1], uv[1], color);
    const QuadVertex tr = Vertex(p[2], uv[2], color), br = Vertex(p[3], uv[3], color);
    Triangle(page, bl, tl, tr);
    Triangle(page, bl, tr, br);
}

int QuadBatch::EndSegment(const Mat4& viewProjection) {
    if (Empty()) return -1;
    // Run ranges are half-open: with three runs closed earlier and two added since, this segment
    // gets 3 and 5, and _openRun becomes 5, which makes Empty true again.
    _segments.push_back({viewProjection, _openRun, _runs.size()});
    _openRun = _runs.size();
    return int(_segments.size()) - 1;
}

void QuadBatch::Survey(int segment, DamageTracker& damage, std::uint64_t salt) {
    if (segment < 0) return;
    _bounds.resize(_vertices.size() / 3);
    const Segment& seg = _segments[std::size_t(segment)];
    for (std::size_t r = seg.firstRun; r < seg.endRun; ++r) {
        const Run& run = _runs[r];
        // Vertices are added in threes, so i / 3 numbers the triangle across the whole frame:
        // vertices 9 to 11 fill _bounds[3]. Cull relies on the same numbering.
        for (std::uint32_t i = run.first; i + 2 < run.first + run.count; i += 3) {
            Hasher h(salt);
            h.Word(std::uint64_t(run.page));
            Float3 points[3];
            for (int k = 0; k < 3; ++k) {
                const QuadVertex& v = _vertices[i + std::uint32_t(k)];
                points[k] = v.position;
                h.Floats(&v.position.x, 3);
                h.Floats(&v.uv.x, 2);
                std::uint32_t rgba;
                std::memcpy(&rgba, v.rgba, sizeof rgba);
                h.Word(rgba);
            }
            _bounds[i / 3] = damage.AddProjected(seg.viewProjection, points, 3, h.Value());
        }
    }
}

void QuadBatch::Cull(const DamageTracker& damage) {
    _culled = !damage.Whole();
    // The culled arrays may still hold an older frame after this return; Upload and Draw ignore
    // them while _culled is false.
    if (!_culled) return;
    _bounds.resize(_vertices.size() / 3);  // segments never surveyed draw nowhere
    _culledVertices.clear();
    _culledRuns.clear();
    _culledStart.clear();
    for (const Segment& seg : _segments) {
        _culledStart.push_back(_culledRuns.size());
        for (std::size_t r = seg.firstRun; r < seg.endRun; ++r) {
            const Run& run = _runs[r];
            const auto first = std::uint32_t(_culledVertices.size());
            for (std::uint32_t i = run.first; i + 2 < run.first + run.count; i += 3)
                if (damage.Touches(_bounds[i / 3]))
                    _culledVertices.insert(_culledVertices.end(), _vertices.begin() + i,
                                           _vertices.begin() + i + 3);
            const auto count = std::uint32_t(_culledVertices.size()) - first;
            if (count == 0) continue;
            // Surviving vertices are packed without gaps, so runs that become neighbours can
            // merge. With pages 0, 1, 0 and nothing left of page 1, the two page 0 runs become one
            // draw call. The first test keeps a merge from reaching back into the previous
            // segment.
            if (_culledStart.back() < _culledRuns.size() && _culledRuns.back().page == run.page)
                _culledRuns.back().count += count;
            else
                _culledRuns.push_back({run.page, first, count});
        }
    }
    // The closing entry lets Draw read index segment + 1 for the last segment too.
    _culledStart.push_back(_culledRuns.size());
}

void QuadBatch::Upload() {
    const std::vector<QuadVertex>& vertices = _culled ? _culledVertices : _vertices;
    if (!vertices.empty())
        StreamArrayBuffer(_vbo, _capacity, vertices.data(), vertices.size() * sizeof(QuadVertex));
}

int QuadBatch::Draw(int segment) const {
    // EndSegment's -1 for an empty segment can be passed straight in and draws nothing.
    if (segment < 0) return 0;
    const Segment& seg = _segments[std::size_t(segment)];
    std::size_t first = seg.firstRun, end = seg.endRun;
    const std::vector<Run>* runs = &_runs;
    if (_culled) {
        first = _culledStart[std::size_t(segment)];
        end = _culledStart[std::size_t(segment) + 1];
        runs = &_culledRuns;
    }
    if (first == end) return 0;
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, glm::value_ptr(seg.viewProjection));
    glUniform1i(_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    int calls = 0;
    for (std::size_t r = first; r < end; ++r) {
        const Run& run = (*runs)[r];
        glBindTexture(GL_TEXTURE_2D, _atlas.Texture(run.page));
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::gl
