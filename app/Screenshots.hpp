#pragma once
// Real captures for the K key: the game's screenshot routine only counts, so the program saves the drawn
// frame whenever that count goes up.

#include <filesystem>

namespace engine {
class Engine;
namespace sdl {
class SdlBackend;
}
}  // namespace engine

// $XDG_PICTURES_DIR/hueblocks when that is an absolute path, else the folder of the save file.
std::filesystem::path ScreenshotFolder(const std::filesystem::path& saveFile);

// Watches Registry.ScreenshotIndex from the engine's late pass; each rise to N writes the frame drawn last as
// <folder>/hueblocks-N.png. Lives as long as the engine.
class ScreenshotSaver {
  public:
    ScreenshotSaver(engine::Engine& engine, engine::sdl::SdlBackend& backend, std::filesystem::path folder);
    ~ScreenshotSaver();
    ScreenshotSaver(const ScreenshotSaver&) = delete;
    ScreenshotSaver& operator=(const ScreenshotSaver&) = delete;

  private:
    void Check();

    engine::Engine& _engine;
    engine::sdl::SdlBackend& _backend;
    std::filesystem::path _folder;
    int _seen = 0;
    unsigned _callback = 0;
};
