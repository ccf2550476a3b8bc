#pragma once
// The lit mesh program: hemisphere ambient, one sun with a soft highlight, rounded box edges, optional icon
// texture from the atlas. Instanced: attributes 3-6 carry the model matrix, 7 the object's scale.

#include <array>
#include <memory>

#include "engine/gl/Gl.hpp"

namespace engine::gl {

// One variant of the mesh program, compiled with only the parts a batch needs.
struct MeshProgram {
    MeshProgram(bool lit, bool beveled, bool textured);

    GlProgram program;
    GLint viewProj = -1, color = -1, bevel = -1, texture = -1, uvRect = -1, lightDir = -1, cameraPos = -1;
};

// The variants, compiled on first use. Software GL runs both sides of a branch, so a flag tested in the
// shader would make every pixel pay for texturing and rounding whether it uses them or not.
class MeshShader {
  public:
    const MeshProgram& Get(bool lit, bool beveled, bool textured);

  private:
    std::array<std::unique_ptr<MeshProgram>, 8> _variants;
};

}  // namespace engine::gl
