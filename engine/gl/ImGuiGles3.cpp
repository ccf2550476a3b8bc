/*
 * Uploads ImGui's font atlas once and then replays each frame's draw lists through one vertex
 * array and a pair of buffers. The constructor needs a current GL context and an ImGui context
 * whose fonts are already added, because the atlas texture is built there. Render streams one list
 * at a time into the shared buffers and issues a scissored draw per visible command. It leaves
 * blending on and depth testing and culling off, so whatever draws next must set the state it
 * needs.
 */
#include "engine/gl/ImGuiGles3.hpp"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace engine::gl {

namespace {

const char* const kVertex = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace

ImGuiGles3::ImGuiGles3() : _program("imgui", kVertex, kFragment) {
    _uProjection = _program.Uniform("uProjection");
    _uTexture = _program.Uniform("uTexture");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The vertex array records the attribute layout and the index buffer binding, so it has to be
    // bound before both.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const auto stride = GLsizei(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colours are four packed bytes, normalised so that 255 reaches the shader as 1.0.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "hueblocks_gles3";
    // Tells ImGui it may put more vertices in a list than 16-bit indices can reach, which holds
    // because Render applies each command's VtxOffset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &_font);
    glBindTexture(GL_TEXTURE_2D, _font);
    // The default minifying filter expects mipmaps; with a single level uploaded the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The GL texture name travels inside ImTextureID, and Render casts it back for binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(_font)));
}

ImGuiGles3::~ImGuiGles3() {
    glDeleteTextures(1, &_font);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteVertexArrays(1, &_vao);
    // GetIO needs a current context, and ImGui may have been shut down first. Clearing the id
    // keeps a surviving font atlas from naming a deleted texture.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

int ImGuiGles3::Render(const ImDrawData* data, int width, int height) {
    // With nothing to draw, the GL state stays untouched.
    if (!data || data->CmdListsCount == 0) return 0;
    const ImVec2 scale = data->FramebufferScale;
    const ImVec2 origin = data->DisplayPos;
    const float l = origin.x, r = origin.x + data->DisplaySize.x;
    const float t = origin.y, b = origin.y + data->DisplaySize.y;
    // Column-major orthographic matrix that flips y, since ImGui counts down from the top. For an
    // 800 by 600 display at the origin, (0, 0) maps to (-1, 1) and (800, 600) to (1, -1).
    const float projection[16] = {
        2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1};
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends as straight alpha, while the alpha channel accumulates coverage: 0.5 drawn
    // over 0.5 leaves 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_uProjection, 1, GL_FALSE, projection);
    glUniform1i(_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);

    int calls = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Replaces the previous list's data; draws already issued still use what they were given.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * int(sizeof(ImDrawVert))),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * int(sizeof(ImDrawIdx))),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) continue;  // the console adds none
            // Clip rectangles are in ImGui's display coordinates; removing the origin and scaling
            // gives framebuffer pixels.
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x,
                        y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x,
                        y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            // Besides saving a draw, this keeps negative sizes from glScissor, which rejects them
            // with an error.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom: in a 600 pixel high target, a clip from
            // y 100 to 250 starts at 350 and is 150 high.
            glScissor(GLint(x0), GLint(float(height) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // GLES 3.0 has no base-vertex draws; the vertex offset moves the attribute pointers instead.
            const auto base = std::size_t(cmd.VtxOffset) * sizeof(ImDrawVert);
            const auto stride = GLsizei(sizeof(ImDrawVert));
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
            // IdxOffset counts indices but GL wants bytes, and the index type follows the size
            // ImGui was built with.
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
            ++calls;
        }
    }
    // A scissor left on would also clip later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::gl
