#pragma once
// Writing frames as PNG files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::sdl {

// Writes RGBA pixels given bottom row first (as GL reads them) as an opaque PNG, creating missing folders.
// On failure returns false and says why in `error`.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgbaBottomUp, int width,
              int height, std::string& error);

}  // namespace engine::sdl
