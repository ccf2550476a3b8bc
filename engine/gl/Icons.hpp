#pragma once
// Icons rastered at the size they appear on screen and kept in the atlas.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Sprite.hpp"
#include "engine/gl/Atlas.hpp"
#include "engine/gl/ImageSource.hpp"

namespace engine::gl {

// Icons by name. Each is rastered once per size step (steps of about 1.4x) and packed in the atlas, so an
// icon stays crisp at any window size while repeated draws cost nothing.
class IconLibrary {
  public:
    IconLibrary(ImageSource& source, Atlas& atlas);
    ~IconLibrary();
    IconLibrary(const IconLibrary&) = delete;
    IconLibrary& operator=(const IconLibrary&) = delete;

    // The icon rastered so its longer side has at least `pixels` pixels (capped); null when there is no such
    // icon (said once on stderr) or no atlas room this frame.
    const AtlasRegion* Get(const std::string& name, float pixels);
    // Size in the file's own units (its width and height, else its view box); zero when missing.
    Float2 Size(const std::string& name);
    bool Has(const std::string& name) { return Find(name) != nullptr; }

  private:
    struct Entry {
        Float2 size{0.0f};
        int index = 0;
        bool missing = false;
        bool broken = false;
    };
    Entry* Find(const std::string& name);

    ImageSource& _source;
    Atlas& _atlas;
    std::unordered_map<std::string, Entry> _entries;
    std::vector<std::uint8_t> _pixels;
};

// A sprite's part of its icon: the atlas region and the sprite rectangle's share of the icon (0..1).
struct SpriteImage {
    const AtlasRegion* region = nullptr;  // null: draw it plain
    Float2 uvMin{0.0f};
    Float2 uvMax{1.0f};
    // Atlas uv of a point in 0..1 sprite coordinates.
    Float2 At(Float2 spriteUv) const { return region->At(uvMin + (uvMax - uvMin) * spriteUv); }
};

// Icon `sprite.texture` (or the sprite's name when that is empty) sized for `pixels` on screen; the sprite's
// rectangle is read in the icon file's units, origin bottom-left, and an empty one means the whole icon.
SpriteImage ResolveSprite(IconLibrary& icons, const Sprite& sprite, float pixels);

}  // namespace engine::gl
