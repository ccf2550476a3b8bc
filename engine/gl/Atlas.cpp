/*
 * Keeps one GL texture for each page of the packer and copies image pixels to the places the
 * packer picks. Add asks the packer for a box, makes textures for pages opened on the way, then
 * uploads the pixels with a clear border. A GL context must be current for construction, uploads
 * and destruction. Uploading leaves the page's texture bound and the unpack alignment at 1.
 */
#include "engine/gl/Atlas.hpp"

namespace engine::gl {

// The packer has already opened page 0 and placed the white patch by now; this adds the texture
// and then the patch's pixels.
Atlas::Atlas() {
    AddTextures();
    UploadWhite();
}

Atlas::~Atlas() {
    glDeleteTextures(GLsizei(_textures.size()), _textures.data());
}

void Atlas::AddTextures() {
    while (int(_textures.size()) < _packer.PageCount()) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, AtlasPacker::kPageWidth, AtlasPacker::kPageHeight, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, which these textures do not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _textures.push_back(texture);
    }
}

void Atlas::Upload(const AtlasBox& box, int width, int height, const std::uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, _textures[std::size_t(box.page)]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Clear the padded box first: the slot may hold an image from before a reset.
    _scratch.assign(std::size_t(box.width) * std::size_t(box.height) * 4, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, box.x, box.y, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    _scratch.data());
    // A 10 x 6 image gets a 12 x 8 box and starts one texel in, leaving a transparent border on
    // all sides.
    const int pad = AtlasPacker::kPadding;
    glTexSubImage2D(GL_TEXTURE_2D, 0, box.x + pad, box.y + pad, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba);
}

void Atlas::UploadWhite() {
    const AtlasBox& box = _packer.WhiteBox();
    const int pad = AtlasPacker::kPadding;
    const std::vector<std::uint8_t> white(
        std::size_t(box.width - 2 * pad) * std::size_t(box.height - 2 * pad) * 4, 255);
    Upload(box, box.width - 2 * pad, box.height - 2 * pad, white.data());
}

// The returned pointer refers to the packer's own entry and holds until that entry is recycled or
// a reset drops it.
const AtlasRegion* Atlas::Add(std::uint64_t key, int width, int height, const std::uint8_t* rgba) {
    AtlasBox box;
    const AtlasRegion* region = _packer.Place(key, width, height, box);
    if (!region) return nullptr;
    // Place may have opened a page, and Upload indexes _textures by page.
    AddTextures();
    Upload(box, width, height, rgba);
    return region;
}

void Atlas::BeginFrame() {
    if (_packer.BeginFrame()) UploadWhite();
}

}  // namespace engine::gl
