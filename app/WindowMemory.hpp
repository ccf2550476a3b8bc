#pragma once
// The window's place, size and fullscreen state, kept in the save between runs.

#include <optional>

#include "engine/sdl/SdlBackend.hpp"

namespace engine {
class PreferenceStore;
}

struct RememberedWindow {
    std::optional<engine::ScreenRect> windowed;  // nothing before the first windowed run ended
    bool fullscreen = false;
};

RememberedWindow LoadWindowPlacement(engine::PreferenceStore& store);
void SaveWindowPlacement(engine::PreferenceStore& store, const engine::sdl::SdlBackend::Placement& placement);
