#pragma once
// Textured, coloured triangles from the atlas, collected in draw order and sent in as few draw calls as
// the atlas pages allow. World sprites, texts and particles use it with the camera; the UI with the screen.

#include <cstdint>
#include <vector>

#include "engine/Math.hpp"
#include "engine/sdl/Atlas.hpp"
#include "engine/sdl/Gl.hpp"

namespace engine::sdl {

struct QuadVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    std::uint8_t rgba[4] = {255, 255, 255, 255};  // premultiplied
};

// Collects triangles between Begin and Flush; a new atlas page starts a new draw call.
class QuadBatch {
  public:
    explicit QuadBatch(const Atlas& atlas);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Begin();
    // Appends one triangle on `page`; colours are straight (not premultiplied) 0..1.
    void Triangle(int page, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);
    // Corners in order bottom-left, top-left, top-right, bottom-right with their atlas uvs.
    void Quad(int page, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color color);
    static QuadVertex Vertex(Vec3 position, Vec2 uv, Color color);
    bool Empty() const { return _vertices.empty(); }
    // Draws everything collected through `viewProjection`; returns the number of draw calls.
    int Flush(const Mat4& viewProjection);

  private:
    struct Run {
        int page;
        std::uint32_t first, count;
    };
    const Atlas& _atlas;
    GlProgram _program;
    GLint _uViewProj = -1, _uTexture = -1;
    GLuint _vao = 0, _vbo = 0;
    std::size_t _capacity = 0;
    std::vector<QuadVertex> _vertices;
    std::vector<Run> _runs;
};

}  // namespace engine::sdl
