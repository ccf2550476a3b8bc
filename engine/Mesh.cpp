/*
 * Builds the cube, quad and plane meshes as indexed triangle lists. Flat faces go through one
 * helper that gives each quad four vertices of its own, so neighbouring faces share no normals or
 * texture coordinates. The plane instead shares its grid vertices between cells. The positions,
 * normals and uvs must stay the same length, since one index reads all three.
 */
#include "engine/Mesh.hpp"

#include <algorithm>

namespace engine {

namespace {

// The corners must run so that cross(b - a, c - a) points along normal; that order is what makes
// the face front-facing.
void AddQuad(Mesh& m, Float3 a, Float3 b, Float3 c, Float3 d, Float3 normal) {
    // Taken before the pushes, so the indices start at this quad's first vertex: the cube's second
    // face gets 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Float3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.uvs.insert(m.uvs.end(), {Float2(0, 0), Float2(1, 0), Float2(1, 1), Float2(0, 1)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

Mesh Mesh::Cube() {
    Mesh m;
    m.name = "Cube";
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    // The board is seen from above with +z up the screen: the top face's texture must read upright there.
    const Float2 upright[4] = {Float2(0, 1), Float2(1, 1), Float2(1, 0), Float2(0, 0)};
    // Has to run straight after the top face is added, because it overwrites the last four uvs.
    std::copy(upright, upright + 4, m.uvs.end() - 4);
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

Mesh Mesh::Quad() {
    Mesh m;
    m.name = "Quad";
    // Starting at the right edge turns the winding towards -z, but would mirror the helper's uvs,
    // so they are replaced with u = x + 0.5.
    AddQuad(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
    // So the texture reads left to right for a viewer on the -z side.
    m.uvs = {Float2(1, 0), Float2(0, 0), Float2(0, 1), Float2(1, 1)};
    return m;
}

Mesh Mesh::Plane(int divisions) {
    Mesh m;
    m.name = "Plane";
    // Zero or negative input gives a single square; at 256 there are 257 * 257 = 66049 vertices,
    // more than 16-bit indices could address.
    const int n = std::clamp(divisions, 1, 256);
    const float size = 10.0f;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float u = float(x) / float(n), v = float(z) / float(n);
            m.positions.push_back(Float3((u - 0.5f) * size, 0.0f, (v - 0.5f) * size));
            m.normals.push_back(Float3(0, 1, 0));
            m.uvs.push_back(Float2(u, v));
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // With n = 2 a row holds 3 vertices, so cell (1, 1) starts at 4 and gives triangles 4,
            // 7, 5 and 5, 7, 8.
            const std::uint32_t i = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            m.indices.insert(m.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    return m;
}

}  // namespace engine
