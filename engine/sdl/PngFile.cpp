/*
 * Checks a frame, makes its folder, turns it top row first and opaque, encodes it to PNG in memory
 * and then writes the bytes to disk in one go. Each step that fails leaves its reason in the error
 * string and ends the call, so the target file is not opened before encoding has worked.
 */
#include "engine/sdl/PngFile.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine::sdl {

namespace {

// SDL_image writes through stdio and ignores a failed close, so a full disk would pass as written: encode
// into memory and write the file ourselves, checking the close.
SDL_RWops* MemoryWriter(std::vector<std::uint8_t>& bytes) {
    // Keeps only the address of `bytes`, which must outlive the writer. Closing frees the writer
    // and leaves the vector to the caller.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    // Writes only append, so the current position and the end are both the size; seeking from the
    // start is refused.
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? Sint64(out.size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
    // Multiplied as size_t, so a large frame cannot overflow int before the comparison.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        error = "no frame to write";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    const std::size_t pitch = std::size_t(width) * 4;
    std::vector<std::uint8_t> top(rgba.size());
    // With height 3, row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&top[std::size_t(y) * pitch], &rgba[std::size_t(height - 1 - y) * pitch], pitch);
    for (std::size_t i = 3; i < top.size(); i += 4)
        top[i] = 255;
    // The surface borrows the pixels of `top`, which must live until the surface is freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(top.data(), width, height, 32, int(pitch), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> png;
    SDL_RWops* writer = MemoryWriter(png);
    // The final 1 has SDL_image close the writer, so it is not freed here.
    const bool encoded = writer && IMG_SavePNG_RW(surface, writer, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        error = IMG_GetError();
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    out.close();
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine::sdl
