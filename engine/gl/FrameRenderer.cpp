#include "engine/gl/FrameRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.hpp"
#include "engine/Ui.hpp"

namespace engine::gl {

namespace {

// Sets the UI's items apart from scene items with the same triangles.
constexpr std::uint64_t kUiSalt = 0x5D1A3B7C11E0F00Dull;
// Sets the copies of the layer's tiles apart from everything else.
constexpr std::uint64_t kLayerSalt = 0x3C6EF372FE94F82Bull;

// The camera's shake in whole pixels of a frame `height` tall; nonsense is no shake.
int ShiftPixels(float screenHeights, int height) {
    if (!std::isfinite(screenHeights)) return 0;
    return int(std::lround(std::clamp(screenHeights, -1.0f, 1.0f) * float(height)));
}

// Whole frame pixels an item within `b` may reach.
PixelRect Reach(const PixelBounds& b) {
    if (b.Empty()) return {};
    constexpr float m = PixelBounds::kMargin;
    const int x0 = int(std::floor(b.x0 - m)), y0 = int(std::floor(b.y0 - m));
    const int x1 = int(std::ceil(b.x1 + m)) + 1, y1 = int(std::ceil(b.y1 + m)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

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
    const int shiftX = camera ? ShiftPixels(camera->screenShift.x, h) : 0;
    const int shiftY = camera ? ShiftPixels(camera->screenShift.y, h) : 0;
    // Multisampled frames would need a multisampled layer; they draw their meshes directly.
    bool layered = camera && !target.Multisampled() && !_layer.Refused();
    const auto prepare = [&] {
        // What changes every pixel at once.
        Hasher key;
        key.Floats(&clear.r, 3);
        key.Word(std::uint64_t(camera != nullptr) | std::uint64_t(layered) << 1);
        key.Word(std::uint64_t(_atlas.Resets()));
        key.Word(wholeFrame ? _frames : 0);
        _damage.Begin(w, h, key.Value());
        if (layered) _layerDamage.Begin(w, h, key.Value());
        _batch.Clear();
        if (camera)
            _scene.Prepare(s, *camera, w, h, _damage, layered ? &_layerDamage : nullptr,
                           Float2(float(shiftX), float(shiftY)));
    };
    prepare();
    if (layered) {
        // Meshes spread over much of the frame (a block dragged far, a board flying in) are drawn directly
        // for as long, so that the layer never costs more than half a frame's memory.
        const PixelRect needed = Reach(_scene.OpaqueBounds());
        const bool small = needed.Area() <= long(w) * long(h) / 2;
        if (small && _layer.Fit(needed, w, h)) _layerDamage.RedrawWhole();
        if (!small || !_layer.Ready()) {
            layered = false;
            prepare();
        }
    }
    if (layered) {
        _layerDamage.Finish();
        AddLayerTiles(shiftX, shiftY);
    }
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
        _scene.Cull(_damage, layered ? &_layerDamage : nullptr);
        _scene.Upload();
    }
    if (layered && !_layerDamage.Changed().empty()) DrawLayer(target, clear);
    if (!_damage.Changed().empty()) {
        if (layered) {
            _stats.maskCalls = _mask.Prepare(_damage, clear, &_layer, shiftX, shiftY);
        } else if (_damage.Whole()) {
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearColor(clear.r, clear.g, clear.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            _stats.maskCalls = _mask.Prepare(_damage, clear);
        }
        if (!_damage.Whole()) {
            // The rasteriser then skips its bins outside the changed tiles' bounds outright.
            const PixelRect b = _damage.Bounds();
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.x, b.y, b.width, b.height);
        }
        if (camera) _stats.sceneCalls += _scene.Execute(false);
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
    _stats.layerShare = layered ? _layerDamage.RedrawnShare() : 0.0f;
}

void FrameRenderer::DrawLayer(FrameTarget& target, Color clear) {
    // Each box is cleared and drawn again whole, which keeps the depth of every pixel true for what the
    // frame draws over the copy; two boxes around scattered changes cost less than their bounds. Every
    // box sends all the layer's meshes again, and software GL keeps their bins and state per box until the
    // frame is drawn: with six, 2-3 MB more at the peak of a long run and no faster explosion frames.
    constexpr std::size_t kMostBoxes = 2;
    constexpr long kSlack = 64 * 64;
    Cluster(_layerDamage.Changed(), kMostBoxes, kSlack, _layerBoxes);
    _layer.Bind();
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    const PixelRect r = _layer.Rect();
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& b : _layerBoxes) {
        glScissor(b.x - r.x, b.y - r.y, b.width, b.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _stats.sceneCalls += _scene.Execute(true);
    }
    glDisable(GL_SCISSOR_TEST);
    target.Bind(target.Width(), target.Height());
}

void FrameRenderer::AddLayerTiles(int shiftX, int shiftY) {
    const std::vector<std::uint64_t>& folds = _layerDamage.Folds();
    const auto cols = std::size_t(std::max(_layerDamage.Columns(), 1));
    const std::uint64_t shift = std::uint64_t(std::uint32_t(shiftX)) | std::uint64_t(std::uint32_t(shiftY))
                                                                           << 32;
    constexpr int t = DamageTracker::kTile;
    for (std::size_t i = 0; i < folds.size(); ++i) {
        if (folds[i] == DamageTracker::kEmptyTile) continue;
        // Where the tile lies goes into its copy's hash too: equal folds may hold different pixels.
        Hasher hash(kLayerSalt);
        hash.Word(folds[i]);
        hash.Word(i);
        hash.Word(shift);
        const int x = int(i % cols) * t + shiftX, y = int(i / cols) * t + shiftY;
        _damage.AddPixels(x, y, x + t, y + t, hash.Value());
    }
}

}  // namespace engine::gl
