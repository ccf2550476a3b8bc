#pragma once
// Textured, coloured triangles from the atlas, collected in draw order and sent in as few draw calls as
// the atlas pages allow. World sprites, texts and particles use it with the camera; the UI with the screen.
// A frame's triangles are uploaded once, after those that reach no redrawn tile are left out.

#include <cstdint>
#include <vector>

#include "engine/Math.hpp"
#include "engine/gl/Atlas.hpp"
#include "engine/gl/Damage.hpp"
#include "engine/gl/Gl.hpp"

namespace engine::gl {

struct QuadVertex {
    Float3 position{0.0f};
    Float2 uv{0.0f};
    std::uint8_t rgba[4] = {255, 255, 255, 255};  // premultiplied
};

// Collects a frame's triangles in segments, each drawn through its own view-projection; a new atlas page
// starts a new draw call.
class QuadBatch {
  public:
    explicit QuadBatch(const Atlas& atlas);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Forgets the last frame's triangles.
    void Clear();
    // Appends one triangle on `page` to the open segment; colours are straight (not premultiplied) 0..1.
    void Triangle(int page, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);
    // Corners in order bottom-left, top-left, top-right, bottom-right with their atlas uvs.
    void Quad(int page, const Float3 (&corners)[4], const Float2 (&uvs)[4], Color color);
    static QuadVertex Vertex(Float3 position, Float2 uv, Color color);
    // No triangle since the last segment was closed.
    bool Empty() const { return _runs.size() == _openRun; }
    // Closes the triangles added since the last segment as one segment seen through `viewProjection`;
    // returns its index, or -1 when there were none.
    int EndSegment(const Mat4& viewProjection);
    // Folds every triangle of `segment` into `damage`, each under its own content and `salt`, and keeps
    // where each lies for Cull.
    void Survey(int segment, DamageTracker& damage, std::uint64_t salt);
    // Keeps only the triangles that reach a tile `damage` redraws (all of them in a whole frame).
    void Cull(const DamageTracker& damage);
    // Sends the frame's triangles to the GPU; once, after Cull and before drawing any.
    void Upload();
    // Draws one segment of the uploaded frame; blend and depth state are the caller's. Returns draw calls.
    int Draw(int segment) const;

  private:
    struct Run {
        int page;
        std::uint32_t first, count;
    };
    struct Segment {
        Mat4 viewProjection;
        std::size_t firstRun, endRun;
    };
    const Atlas& _atlas;
    GlProgram _program;
    GLint _uViewProj = -1, _uTexture = -1;
    GLuint _vao = 0, _vbo = 0;
    std::size_t _capacity = 0;
    std::vector<QuadVertex> _vertices;
    std::vector<Run> _runs;
    std::vector<Segment> _segments;
    std::size_t _openRun = 0;          // first run of the open segment
    std::vector<PixelBounds> _bounds;  // per triangle
    bool _culled = false;
    std::vector<QuadVertex> _culledVertices;
    std::vector<Run> _culledRuns;
    std::vector<std::size_t> _culledStart;  // per segment, then one past the last: first culled run
};

}  // namespace engine::gl
