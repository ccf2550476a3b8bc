#include "engine/sdl/PngFile.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine::sdl {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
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
    for (int y = 0; y < height; ++y)
        std::memcpy(&top[std::size_t(y) * pitch], &rgba[std::size_t(height - 1 - y) * pitch], pitch);
    for (std::size_t i = 3; i < top.size(); i += 4)
        top[i] = 255;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(top.data(), width, height, 32, int(pitch), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::sdl
