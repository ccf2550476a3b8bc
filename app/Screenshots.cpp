/*
 * Saves the drawn frame as a PNG each time the registry's screenshot count rises. The constructor
 * hooks Check into the engine's late update, Check compares the count with _seen and writes the
 * files, and each file written raises a toast. The destructor unhooks the callback, so the engine
 * must outlive the saver.
 */
#include "app/Screenshots.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/desktop/XdgPaths.hpp"
#include "engine/sdl/SdlBackend.hpp"

std::filesystem::path ScreenshotFolder(const std::filesystem::path& saveFile) {
    if (auto pictures = engine::XdgUserDir("PICTURES"); !pictures.empty()) return pictures / "hueblocks";
    const auto parent = saveFile.parent_path();
    // A bare file name has an empty parent, which becomes the current folder.
    return parent.empty() ? std::filesystem::path(".") : parent;
}

ScreenshotSaver::ScreenshotSaver(engine::Engine& engine, engine::sdl::SdlBackend& backend,
                                 std::filesystem::path folder)
    : _engine(engine), _backend(backend), _folder(std::move(folder)), _seen(Registry::ScreenshotIndex()) {
    // The callback holds `this`, which is why the class cannot be copied.
    _callback = _engine.AddLateUpdate([this] { Check(); });
}

ScreenshotSaver::~ScreenshotSaver() {
    _engine.RemoveCallback(_callback);
}

void ScreenshotSaver::Check() {
    const int index = Registry::ScreenshotIndex();
    // A data reset sets the count back; captures go on from there.
    if (index < _seen) _seen = index;
    // A failed save still advances _seen, so it is not retried. With _seen 2 and index 4, files 3
    // and 4 are written from the same frame.
    for (; _seen < index; ++_seen) {
        const auto file = _folder / ("hueblocks-" + std::to_string(_seen + 1) + ".png");
        if (!_backend.SaveScreenshot(file)) continue;
        std::fprintf(stderr, "hueblocks: screenshot %s\n", file.c_str());
        ShowSavedToast();
    }
}

void ScreenshotSaver::ShowSavedToast() {
    // Over the middle of the board, like the combo messages, gone after a second and a half.
    GameEntity* toast = Contexts::sharedInstance().game.CreateEntity();
    toast->AddPosition(Float3(0.0f, 5.0f, 0.0f));
    toast->AddRotation(Float3(90.0f, 0.0f, 0.0f));
    toast->AddScale(Float3(1.5f));
    toast->AddDelayedDestroy(1.5f);
    toast->AddToastText("Saved screenshot", Color(1.0f, 1.0f, 1.0f, 1.0f));
    toast->AddAsset("ToastText");
}
