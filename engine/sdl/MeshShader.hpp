#pragma once
// The lit mesh program: hemisphere ambient, one sun with a soft highlight, rounded box edges, optional icon
// texture from the atlas. Instanced: attributes 3-6 carry the model matrix, 7 the object's scale.

#include "engine/sdl/Gl.hpp"

namespace engine::sdl {

struct MeshShader {
    MeshShader();

    GlProgram program;
    GLint viewProj = -1, color = -1, bevel = -1, unlit = -1, textured = -1, texture = -1, uvRect = -1,
          lightDir = -1, cameraPos = -1;
};

}  // namespace engine::sdl
