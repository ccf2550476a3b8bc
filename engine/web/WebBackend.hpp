#pragma once
// The browser backend: a full-page canvas drawn with WebGL 2, pointer, touch and keyboard input, Web Audio
// sound and vibration. Callers see no emscripten or GL type.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Backend.hpp"

namespace engine::web {

struct PageSettings {
    std::string canvas = "#canvas";  // CSS selector of the canvas element
    // Folder of the packed files (icons/, sounds/, fonts/) in emscripten's file system.
    std::filesystem::path assets = "/assets";
};

// Throws std::runtime_error when the page has no WebGL 2.
std::unique_ptr<Backend> CreateBackend(const PageSettings& settings);

// Where a key's `KeyboardEvent.code` lands in the engine's keys; Key::None for the rest.
Key KeyFromCode(std::string_view code);

}  // namespace engine::web
