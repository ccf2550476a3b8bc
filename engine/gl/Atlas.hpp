#pragma once
// One big texture (a few pages) holding every glyph and icon the frame draws, so sprites, texts and UI
// images share a texture and batch into few draw calls.

#include <cstdint>
#include <vector>

#include "engine/gl/AtlasPacker.hpp"
#include "engine/gl/Gl.hpp"

namespace engine::gl {

// The packer's pages as textures of premultiplied RGBA.
class Atlas {
  public:
    static constexpr int kWidestImage = AtlasPacker::kWidestImage;

    Atlas();
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The region stored under `key`, marked as drawn this frame; null when there is none.
    const AtlasRegion* Find(std::uint64_t key) { return _packer.Find(key); }
    // Copies w x h premultiplied RGBA pixels, rows top to bottom, in under `key`. Null when there is no
    // room this frame (or the image is wider than a column or taller than a page).
    const AtlasRegion* Add(std::uint64_t key, int width, int height, const std::uint8_t* rgba);
    // A plain white patch, for untextured shapes.
    const AtlasRegion& White() const { return _packer.White(); }

    // Starts a frame and applies a reset asked for by a full atlas; call before drawing a frame.
    void BeginFrame();
    GLuint Texture(int page) const { return _textures[std::size_t(page)]; }
    int PageCount() const { return int(_textures.size()); }
    long Resets() const { return _packer.Resets(); }
    long Recycles() const { return _packer.Recycles(); }

  private:
    // Makes a texture for every page the packer opened since.
    void AddTextures();
    void Upload(const AtlasBox& box, int width, int height, const std::uint8_t* rgba);
    void UploadWhite();

    AtlasPacker _packer;
    std::vector<GLuint> _textures;
    std::vector<std::uint8_t> _scratch;
};

}  // namespace engine::gl
