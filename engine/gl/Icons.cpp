/*
 * Turns an icon name and a wanted pixel size into an atlas region. ResolveSprite asks Size for the
 * icon's extent, then Get for a region; both go through Find, which remembers one Entry per name,
 * including failures. Regions belong to the shared Atlas, so Get looks them up there by key
 * instead of keeping pointers.
 */
#include "engine/gl/Icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace engine::gl {

namespace {

// Each step is the one before times the square root of two; the last is the widest an atlas column takes.
constexpr std::array<int, 10> kSteps = {16, 23, 32, 45, 64, 91, 128, 181, 256, 362};
static_assert(kSteps.back() <= Atlas::kWidestImage);

}  // namespace

IconLibrary::IconLibrary(ImageSource& source, Atlas& atlas) : _source(source), _atlas(atlas) {}

IconLibrary::~IconLibrary() = default;

IconLibrary::Entry* IconLibrary::Find(const std::string& name) {
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        Entry entry;
        // Entries are not erased, so the count gives each icon a lasting number for its atlas
        // keys.
        entry.index = int(_entries.size()) + 1;
        entry.missing = !_source.Size(name, entry.size);
        if (entry.missing)
            std::fprintf(stderr, "hueblocks: no icon \"%s\" (icons/%s.svg)\n", name.c_str(), name.c_str());
        it = _entries.emplace(name, std::move(entry)).first;
    }
    return it->second.missing || it->second.broken ? nullptr : &it->second;
}

Float2 IconLibrary::Size(const std::string& name) {
    const Entry* e = Find(name);
    return e ? e->size : Float2(0.0f);
}

const AtlasRegion* IconLibrary::Get(const std::string& name, float pixels) {
    Entry* e = Find(name);
    if (!e) return nullptr;
    // Requests above 362 pixels keep this largest step; 100 pixels picks 128.
    int step = kSteps.back();
    for (int s : kSteps)
        if (float(s) >= pixels) {
            step = s;
            break;
        }
    // The step stays below bit 16, where the index starts, so different icons or steps cannot
    // share a key.
    const std::uint64_t key =
        (std::uint64_t(2) << 62) | (std::uint64_t(e->index) << 16) | std::uint64_t(step);
    if (const AtlasRegion* r = _atlas.Find(key)) return r;
    const float longest = std::max(e->size.x, e->size.y);
    // A 48 by 24 icon at step 128 becomes 128 by 64; very thin ones keep one pixel.
    const int w = std::max(1, int(std::lround(float(step) * e->size.x / longest)));
    const int h = std::max(1, int(std::lround(float(step) * e->size.y / longest)));
    if (!_source.Raster(name, w, h, _pixels)) {
        std::fprintf(stderr, "hueblocks: icon \"%s\" could not be drawn\n", name.c_str());
        // Find returns null for this name from now on, so the raster is not retried.
        e->broken = true;
        return nullptr;
    }
    return _atlas.Add(key, w, h, _pixels.data());
}

SpriteImage ResolveSprite(IconLibrary& icons, const Sprite& sprite, float pixels) {
    SpriteImage image;
    const std::string& name = sprite.texture.empty() ? sprite.name : sprite.texture;
    const Float2 size = icons.Size(name);
    if (size.x <= 0.0f || size.y <= 0.0f) return image;
    Float2 share(1.0f);
    if (sprite.rect.width > 0.0f && sprite.rect.height > 0.0f) {
        image.uvMin = glm::clamp(Float2(sprite.rect.x, sprite.rect.y) / size, Float2(0.0f), Float2(1.0f));
        image.uvMax =
            glm::clamp(Float2(sprite.rect.x + sprite.rect.width, sprite.rect.y + sprite.rect.height) / size,
                       Float2(0.0f), Float2(1.0f));
        // A rectangle wholly outside the icon clamps to no extent, and the floor keeps the
        // division below finite. A quarter of the width at 64 pixels asks for 256.
        share = glm::max(image.uvMax - image.uvMin, Float2(1e-3f));
    }
    // The whole icon must be rastered larger when only part of it fills the sprite's screen area.
    image.region = icons.Get(name, pixels / std::min(share.x, share.y));
    return image;
}

}  // namespace engine::gl
