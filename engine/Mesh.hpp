#pragma once
// Triangle meshes as plain data a renderer uploads and draws; shared between renderers.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

// Indexed triangle list with per-vertex normals and texture coordinates.
struct Mesh {
    std::string name;
    std::vector<Float3> positions;
    std::vector<Float3> normals;
    std::vector<Float2> uvs;
    // Three per triangle; front faces wind clockwise on screen (x right, y up, z away from the viewer).
    std::vector<std::uint32_t> indices;

    // Unit cube centred on the origin.
    static Mesh Cube();
    // Unit square in the x-y plane facing -z (towards a camera looking along +z).
    static Mesh Quad();
    // 10 x 10 square in the x-z plane facing +y, split into `divisions` squares per side.
    static Mesh Plane(int divisions = 10);
};

}  // namespace engine
