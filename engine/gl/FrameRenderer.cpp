#include "engine/gl/FrameRenderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.hpp"
#include "engine/Ui.hpp"

namespace engine::gl {

namespace {

// Sets the UI's items apart from scene items with the same triangles.
constexpr std::uint64_t kUiSalt = 0x5D1A3B7C11E0F00Dull;

}  // namespace

FrameRenderer::FrameRenderer(GlyphSource& glyphs, ImageSource& images)
    : _glyphs(glyphs, _atlas),
      _icons(images, _atlas),
      _batch(_atlas),
      _scene(_atlas, _glyphs, _icons, _batch),
      _ui(_glyphs, _icons, _atlas) {}

void FrameRenderer::Draw(FrameTarget& target, const Scene& s, const Camera* camera, UiSystem* canvas,
                         bool wholeFrame) {
    _atlas.NextFrame();
    const int w = target.Width(), h = target.Height();
    const Color clear = camera ? camera->backgroundColor : Color(0.19f, 0.3f, 0.47f, 1.0f);
    ++_frames;
    // What changes every pixel at once.
    Hasher key;
    key.Floats(&clear.r, 3);
    key.Word(std::uint64_t(camera != nullptr));
    key.Word(std::uint64_t(_atlas.Resets()));
    key.Word(wholeFrame ? _frames : 0);
    _damage.Begin(w, h, key.Value());

    _batch.Clear();
    if (camera) _scene.Prepare(s, *camera, w, h, _damage);
    int uiSegment = -1;
    if (canvas) {
        _ui.Paint(*canvas, _batch);
        uiSegment = _batch.EndSegment(glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f));
        _batch.Survey(uiSegment, _damage, kUiSalt);
    }
    _stats = FrameStats{};
    _damage.Finish();
    _batch.Cull(_damage);
    _batch.Upload();
    if (camera) {
        _scene.Cull(_damage);
        _scene.Upload();
    }
    if (_damage.Whole()) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (!_damage.Changed().empty()) {
        _stats.maskCalls = _mask.Prepare(_damage, clear);
        // The rasteriser then skips its bins outside the changed tiles' bounds outright.
        const PixelRect b = _damage.Bounds();
        glEnable(GL_SCISSOR_TEST);
        glScissor(b.x, b.y, b.width, b.height);
    }
    if (!_damage.Changed().empty()) {
        if (camera) _stats.sceneCalls = _scene.Execute();
        if (uiSegment >= 0) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_FALSE);
            glDepthRangef(0.0f, 0.0f);
            _stats.uiCalls = _batch.Draw(uiSegment);
            glDepthRangef(0.0f, 1.0f);
            glDepthMask(GL_TRUE);
            glDisable(GL_DEPTH_TEST);
        }
        if (camera) _stats.sceneCalls += _scene.ExecuteOverlay();
    }
    glDisable(GL_SCISSOR_TEST);
    _stats.drawCalls = _stats.maskCalls + _stats.sceneCalls + _stats.uiCalls;
    _stats.redrawnRects = int(_damage.Changed().size());
    _stats.redrawnShare = _damage.RedrawnShare();
}

}  // namespace engine::gl
