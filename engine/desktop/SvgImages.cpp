/*
 * Finds an icon's file by name, then measures or rasters it with librsvg. Size() and Raster() both
 * go through File(), which remembers its answer for each name, and hand the path to the static
 * ReadSize() and RasterFile(), which can also be used without a search. Both of those load the
 * document afresh and release it before returning, so no parsed icon is kept between calls.
 */
#include "engine/desktop/SvgImages.hpp"

#include <librsvg/rsvg.h>

namespace engine::desktop {

namespace {

// Returns null when the file cannot be read or parsed; otherwise the caller owns the handle and
// releases it with g_object_unref().
RsvgHandle* Load(const std::filesystem::path& file) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (error) g_error_free(error);
    return handle;
}

}  // namespace

SvgImages::SvgImages(std::vector<std::filesystem::path> searchFolders) : _folders(std::move(searchFolders)) {}

const std::filesystem::path& SvgImages::File(const std::string& name) {
    auto it = _files.find(name);
    // A miss is remembered too, as an empty path, so a file added later under that name is not
    // picked up.
    if (it != _files.end()) return it->second;
    std::filesystem::path found;
    // Names are single file names; anything that could leave the folder is refused.
    const bool plain = !name.empty() && name.find('/') == std::string::npos &&
                       name.find('\\') == std::string::npos && name != "." && name != "..";
    for (const auto& folder : _folders) {
        std::error_code ec;
        const std::filesystem::path file = folder / (name + ".svg");
        if (plain && std::filesystem::is_regular_file(file, ec)) {
            found = file;
            break;
        }
    }
    // References to elements of an unordered_map survive rehashing, so the returned one stays
    // valid as more names are added.
    return _files.emplace(name, std::move(found)).first->second;
}

bool SvgImages::Size(const std::string& name, Float2& size) {
    const std::filesystem::path& file = File(name);
    return !file.empty() && ReadSize(file, size);
}

bool SvgImages::Raster(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) {
    const std::filesystem::path& file = File(name);
    return !file.empty() && RasterFile(file, width, height, rgba);
}

bool SvgImages::ReadSize(const std::filesystem::path& file, Float2& size) {
    RsvgHandle* handle = Load(file);
    if (!handle) return false;
    double w = 0.0, h = 0.0;
    // Without a usable pixel size, as with percentage widths, the viewBox decides: 0 0 24 24 gives
    // 24 by 24. With no viewBox either, the size is 100 by 100.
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
    if (!(w > 0.0 && h > 0.0)) return false;
    size = Float2(float(w), float(h));
    return true;
}

bool SvgImages::RasterFile(const std::filesystem::path& file, int width, int height,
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
        const int stride = cairo_image_surface_get_stride(surface);
        // Filled only after a successful render; on failure the caller's buffer is left as it was.
        rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y) {
            // Rows are stride bytes apart, which may be more than width * 4.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                std::uint8_t* out = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                // The shifts work on the word's value, so the machine's byte order does not
                // matter: 0x80402010 becomes the bytes 40 20 10 80.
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

}  // namespace engine::desktop
