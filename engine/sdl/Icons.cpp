/*
 * Finds SVG icons by name, draws them with librsvg at a few fixed sizes and keeps the results in a
 * shared atlas. A sprite is resolved by reading its icon's size, working out which part of the
 * icon it shows, and asking for a raster large enough for that part. The request is rounded up to
 * a step, looked up in the atlas, and drawn and added only when absent. Failures are remembered
 * per name, so a bad icon is reported once and then treated as missing.
 */
#include "engine/sdl/Icons.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace engine::sdl {

namespace {

// Each step is the one before times the square root of two; the last is the widest an atlas column takes.
constexpr std::array<int, 10> kSteps = {16, 23, 32, 45, 64, 91, 128, 181, 256, 362};
// An icon's longer side is rastered at exactly one step and the other side is no longer, so this
// bound covers every image handed to the atlas.
static_assert(kSteps.back() <= Atlas::kWidestImage);

// Null when the file cannot be read or parsed; otherwise the caller owns a reference and must
// release it with g_object_unref.
RsvgHandle* Load(const std::filesystem::path& file) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (error) g_error_free(error);
    return handle;
}

}  // namespace

IconLibrary::IconLibrary(std::vector<std::filesystem::path> searchFolders, Atlas& atlas)
    : _folders(std::move(searchFolders)), _atlas(atlas) {}

IconLibrary::~IconLibrary() = default;

bool IconLibrary::ReadSize(const std::filesystem::path& file, Vec2& size) {
    RsvgHandle* handle = Load(file);
    if (!handle) return false;
    double w = 0.0, h = 0.0;
    // Pixel sizes are not always available, for instance when width and height are percentages or
    // left out. The view box then supplies the size, and without one the icon counts as 100 x 100.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0.0 || h <= 0.0) {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength width, height;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                             &viewBox);
        w = hasViewBox ? viewBox.width : 100.0;
        h = hasViewBox ? viewBox.height : 100.0;
    }
    g_object_unref(handle);
    // Phrased as a positive test so that NaN is refused along with zero and negative sizes;
    // callers divide by these values.
    if (!(w > 0.0 && h > 0.0)) return false;
    size = Vec2(float(w), float(h));
    return true;
}

// Scales the document into a width x height viewport and leaves rgba untouched when drawing fails.
bool IconLibrary::Raster(const std::filesystem::path& file, int width, int height,
                         std::vector<std::uint8_t>& rgba) {
    RsvgHandle* handle = Load(file);
    if (!handle) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, double(width), double(height)};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (ok) {
        // Cairo keeps premultiplied 0xAARRGGBB words; the atlas wants R, G, B, A bytes.
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo may pad its rows, so the source is stepped by its stride while the output is
        // packed tightly.
        const int stride = cairo_image_surface_get_stride(surface);
        rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                std::uint8_t* out = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                // Shifting the word's value works on either byte order: 0x80402010 comes out as
                // the bytes 40, 20, 10, 80 in hex.
                out[0] = std::uint8_t(p >> 16);
                out[1] = std::uint8_t(p >> 8);
                out[2] = std::uint8_t(p);
                out[3] = std::uint8_t(p >> 24);
            }
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

// Looks a name up on disk once and stores the outcome even when nothing is found, so later calls
// neither touch the folders nor repeat the message. Null stands for both a missing icon and one
// that failed to draw.
IconLibrary::Entry* IconLibrary::Find(const std::string& name) {
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        Entry entry;
        // Numbered from 1 in order of first lookup; entries are not removed here, so each number
        // stays unique and can identify the icon in the atlas key.
        entry.index = int(_entries.size()) + 1;
        entry.missing = true;
        // Names are single file names; anything that could leave the folder is refused.
        const bool plain = !name.empty() && name.find('/') == std::string::npos &&
                           name.find('\\') == std::string::npos && name != "." && name != "..";
        for (const auto& folder : _folders) {
            std::error_code ec;
            const std::filesystem::path file = folder / (name + ".svg");
            if (plain && std::filesystem::is_regular_file(file, ec)) {
                entry.file = file;
                entry.missing = !ReadSize(file, entry.size);
                // The first folder holding the file decides, even if its size turns out
                // unreadable; later folders are not tried.
                break;
            }
        }
        if (entry.missing)
            std::fprintf(stderr, "hueblocks: no icon \"%s\" (icons/%s.svg)\n", name.c_str(), name.c_str());
        it = _entries.emplace(name, std::move(entry)).first;
    }
    return it->second.missing || it->second.broken ? nullptr : &it->second;
}

Vec2 IconLibrary::Size(const std::string& name) {
    const Entry* e = Find(name);
    return e ? e->size : Vec2(0.0f);
}

const AtlasRegion* IconLibrary::Get(const std::string& name, float pixels) {
    Entry* e = Find(name);
    if (!e) return nullptr;
    // Picks the smallest step that is at least as large as the request: 100 gives 128. Requests
    // above 362 stay at 362.
    int step = kSteps.back();
    for (int s : kSteps)
        if (float(s) >= pixels) {
            step = s;
            break;
        }
    // The step fits in the low 16 bits and the index starts above them, so two icons or two steps
    // cannot share a key.
    const std::uint64_t key =
        (std::uint64_t(2) << 62) | (std::uint64_t(e->index) << 16) | std::uint64_t(step);
    if (const AtlasRegion* r = _atlas.Find(key)) return r;
    // The longer side takes the step and the other keeps the proportions: a 200 x 100 icon at step
    // 128 becomes 128 x 64. At least 1 pixel is kept, so a very thin icon still has an image.
    const float longest = std::max(e->size.x, e->size.y);
    const int w = std::max(1, int(std::lround(float(step) * e->size.x / longest)));
    const int h = std::max(1, int(std::lround(float(step) * e->size.y / longest)));
    if (!Raster(e->file, w, h, _pixels)) {
        std::fprintf(stderr, "hueblocks: icon \"%s\" could not be drawn\n", name.c_str());
        // From here on Find returns null for this name, so its size reads as zero too and drawing
        // is not retried.
        e->broken = true;
        return nullptr;
    }
    return _atlas.Add(key, w, h, _pixels.data());
}

// A texture name takes precedence over the sprite's own name. An unknown icon gives back the
// default image with no region set.
SpriteImage ResolveSprite(IconLibrary& icons, const Sprite& sprite, float pixels) {
    SpriteImage image;
    const std::string& name = sprite.texture.empty() ? sprite.name : sprite.texture;
    const Vec2 size = icons.Size(name);
    if (size.x <= 0.0f || size.y <= 0.0f) return image;
    Vec2 share(1.0f);
    // The rect is in the icon's own units, and one without area means the whole icon. For a 100 x
    // 100 icon, x 25 and width 50 give u from 0.25 to 0.75, a share of 0.5; 60 pixels then ask for
    // 120, which selects step 128.
    if (sprite.rect.width > 0.0f && sprite.rect.height > 0.0f) {
        image.uvMin = glm::clamp(Vec2(sprite.rect.x, sprite.rect.y) / size, Vec2(0.0f), Vec2(1.0f));
        image.uvMax =
            glm::clamp(Vec2(sprite.rect.x + sprite.rect.width, sprite.rect.y + sprite.rect.height) / size,
                       Vec2(0.0f), Vec2(1.0f));
        // A rect lying wholly outside the icon clamps to no extent; the floor keeps the division
        // below finite.
        share = glm::max(image.uvMax - image.uvMin, Vec2(1e-3f));
    }
    // The whole icon must be rastered larger when only part of it fills the sprite's screen area.
    image.region = icons.Get(name, pixels / std::min(share.x, share.y));
    return image;
}

}  // namespace engine::sdl
