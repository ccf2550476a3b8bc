#include "engine/gl/UiPainter.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"
#include "engine/gl/ParticleQuads.hpp"
#include "engine/gl/TextPainter.hpp"

namespace engine::gl {

namespace {

constexpr float kNoArea = 1e-3f;  // pixels across

}  // namespace

void UiPainter::Paint(UiSystem& ui, QuadBatch& batch) {
    ui.BuildDrawList(_list);
    for (const UiDrawList::Item& item : _list.items) {
        if (item.graphic)
            PaintGraphic(item, batch);
        else if (item.text)
            PaintText(item, batch);
        else if (item.particles)
            PaintParticles(*item.particles, batch);
    }
}

void UiPainter::PaintGraphic(const UiDrawList::Item& item, QuadBatch& batch) {
    if (item.count < 3) return;
    const UiVertex* v = _list.vertices.data() + item.first;
    // One pass over the vertices for what the checks below and the sprite's size need.
    bool visible = false;
    Float2 lo(1e30f), hi(-1e30f), uvLo(1e30f), uvHi(-1e30f);
    for (std::uint32_t i = 0; i < item.count; ++i) {
        visible = visible || v[i].color.a > 0.002f;
        lo = glm::min(lo, v[i].position), hi = glm::max(hi, v[i].position);
        uvLo = glm::min(uvLo, v[i].uv), uvHi = glm::max(uvHi, v[i].uv);
    }
    // Invisible hit areas (clear backdrops that close a panel) would still cost a full-screen blend.
    if (!visible) return;
    // Nothing to cover (the colour chart's marks while it is folded away, a hundred a frame): a sprite
    // would still be looked up, rastered for a size nobody sees, and its triangles marked as changes.
    if (!(hi.x - lo.x > kNoArea && hi.y - lo.y > kNoArea)) return;
    const auto* image = ComponentAs<const Image>(item.graphic);
    SpriteImage sprite;
    if (image && image->GetSprite()) {
        // Size on screen of the whole sprite: the drawn part's extent over its share of the sprite.
        const Float2 span = glm::max(uvHi - uvLo, Float2(1e-3f));
        const Float2 pixels = (hi - lo) / span;
        sprite = ResolveSprite(_icons, *image->GetSprite(), std::max(pixels.x, pixels.y));
    }
    const AtlasRegion& white = _atlas.White();
    const AtlasRegion* mask = image && image->CornerMask() > 0 ? CornerMask(image->CornerMask()) : nullptr;
    const int page = sprite.region ? sprite.region->page : mask ? mask->page : white.page;
    for (std::uint32_t i = 0; i + 2 < item.count; i += 3) {
        QuadVertex q[3];
        for (int k = 0; k < 3; ++k) {
            const UiVertex& src = v[i + std::uint32_t(k)];
            const Float2 uv = sprite.region ? sprite.At(src.uv) : mask ? mask->At(src.uv) : white.uv0;
            q[k] = QuadBatch::Vertex(Float3(src.position, 0.0f), uv, src.color);
        }
        batch.Triangle(page, q[0], q[1], q[2]);
    }
}

const AtlasRegion* UiPainter::CornerMask(int radius) {
    const std::uint64_t key = (std::uint64_t(3) << 62) | std::uint64_t(radius);
    if (const AtlasRegion* region = _atlas.Find(key)) return region;
    // Premultiplied white, so the vertex colours give it its colour and the texels its coverage; rows go
    // top first, the outer corner at the bottom-left.
    const int n = radius + 2;
    _maskPixels.resize(std::size_t(n) * std::size_t(n) * 4);
    for (int row = 0; row < n; ++row)
        for (int i = 0; i < n; ++i) {
            const auto c = std::uint8_t(CornerMaskCoverage(radius, i, n - 1 - row) * 255.0f + 0.5f);
            std::uint8_t* p = &_maskPixels[(std::size_t(row) * std::size_t(n) + std::size_t(i)) * 4];
            p[0] = p[1] = p[2] = p[3] = c;
        }
    // Null when the atlas is full this frame: the shape is then drawn square until there is room.
    return _atlas.Add(key, n, n, _maskPixels.data());
}

void UiPainter::PaintText(const UiDrawList::Item& item, QuadBatch& batch) {
    const Text& text = *item.text;
    const int font = _fonts.FontIndex(text.fontName);
    if (font < 0 || text.fontSize <= 0) return;
    const std::string_view s = text.text;
    for (std::uint32_t i = 0; i < item.count; ++i) {
        const UiTextLine& line = _list.lines[item.first + i];
        if (line.begin + line.length > s.size() || line.pixelSize <= 0.0f) continue;
        // Corners: bottom-left, top-left, top-right, bottom-right; the axes follow any rotation.
        const Float2 across = line.corners[3] - line.corners[0], down = line.corners[1] - line.corners[0];
        const float width = glm::length(across), height = glm::length(down);
        TextPlacement at;
        at.top = Float3(line.corners[1], 0.0f);
        // A zero-width line (a lone space) still needs an axis; take the unrotated one.
        at.right = width > 1e-4f ? Float3(across / width, 0.0f) : Float3(1, 0, 0);
        at.up = height > 1e-4f ? Float3(down / height, 0.0f) : Float3(0, 1, 0);
        at.size = line.pixelSize;
        at.screenPixels = line.pixelSize;
        PaintTextLine(batch, _fonts, font, s.substr(line.begin, line.length), at, text.color, text.effects);
    }
}

void UiPainter::PaintParticles(const ParticleSystem& system, QuadBatch& batch) {
    // Flat on the screen; sizes scale with the canvas like everything else on it.
    const float scale = glm::length(Float3(system.GetTransform()->LocalToWorldMatrix()[0]));
    AddParticleQuads(batch, _icons, _atlas, system, Float3(scale, 0.0f, 0.0f), Float3(0.0f, scale, 0.0f),
                     [scale](float size, Float3) { return size * scale; });
}

}  // namespace engine::gl
