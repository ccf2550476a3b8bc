#include "app/Screenshots.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/Registry.hpp"
#include "engine/Engine.hpp"
#include "engine/sdl/SdlBackend.hpp"

std::filesystem::path ScreenshotFolder(const std::filesystem::path& saveFile) {
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR");
        pictures && *pictures && std::filesystem::path(pictures).is_absolute())
        return std::filesystem::path(pictures) / "hueblocks";
    const auto parent = saveFile.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

ScreenshotSaver::ScreenshotSaver(engine::Engine& engine, engine::sdl::SdlBackend& backend,
                                 std::filesystem::path folder)
    : _engine(engine), _backend(backend), _folder(std::move(folder)), _seen(Registry::ScreenshotIndex()) {
    _callback = _engine.AddLateUpdate([this] { Check(); });
}

ScreenshotSaver::~ScreenshotSaver() {
    _engine.RemoveCallback(_callback);
}

void ScreenshotSaver::Check() {
    const int index = Registry::ScreenshotIndex();
    // A data reset sets the count back; captures go on from there.
    if (index < _seen) _seen = index;
    for (; _seen < index; ++_seen) {
        const auto file = _folder / ("hueblocks-" + std::to_string(_seen + 1) + ".png");
        if (_backend.SaveScreenshot(file)) std::fprintf(stderr, "hueblocks: screenshot %s\n", file.c_str());
    }
}
