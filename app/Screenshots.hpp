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

// <pictures>/hueblocks, the pictures folder being the one `xdg-user-dir PICTURES` names ($XDG_PICTURES_DIR,
// else user-dirs.dirs); without one, the folder of the save file.
std::filesystem::path ScreenshotFolder(const std::filesystem::path& saveFile);

// Watches Registry.ScreenshotIndex from the engine's late pass; each rise to N writes the frame drawn last as
// <folder>/hueblocks-N.png, says where on stderr and shows "Saved screenshot" over the board. Lives as long
// as the engine.
class ScreenshotSaver {
  public:
    ScreenshotSaver(engine::Engine& engine, engine::sdl::SdlBackend& backend, std::filesystem::path folder);
    ~ScreenshotSaver();
    ScreenshotSaver(const ScreenshotSaver&) = delete;
    ScreenshotSaver& operator=(const ScreenshotSaver&) = delete;

  private:
    void Check();
    void ShowSavedToast();

    engine::Engine& _engine;
    engine::sdl::SdlBackend& _backend;
    std::filesystem::path _folder;
    int _seen = 0;
    unsigned _callback = 0;
};
