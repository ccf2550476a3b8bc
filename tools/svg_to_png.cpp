// Rasterises an SVG into a square PNG at the build: the hicolor PNG sizes of the application icon.
//
//   svg_to_png IN.svg SIZE OUT.png

#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Loads the SVG, draws it on a square surface and writes that as a PNG. The exit code is 2 for bad
// arguments, 1 when reading, drawing or writing fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: svg_to_png IN.svg SIZE OUT.png\n", stderr);
        return 2;
    }
    // atoi gives 0 for text without a leading number, so "abc" is refused by the range check,
    // while "64px" passes as 64.
    const int size = std::atoi(argv[2]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "svg_to_png: size %s: expected 1..4096\n", argv[2]);
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(argv[1], &error);
    if (!handle) {
        std::fprintf(stderr, "svg_to_png: %s: %s\n", argv[1], error ? error->message : "unreadable");
        if (error) g_error_free(error);
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, double(size), double(size)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context can go before the PNG is written, as the surface has a reference of its own,
    // dropped at the end.
    cairo_destroy(cr);
    int code = 0;
    if (!drawn) {
        std::fprintf(stderr, "svg_to_png: %s: %s\n", argv[1], error ? error->message : "not drawn");
        code = 1;
    } else if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "svg_to_png: cannot write %s\n", argv[3]);
        code = 1;
    }
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return code;
}
