/*
 * Carries the window's place, size and fullscreen flag between runs through integer keys in the
 * preference store. Saving writes all five values together, and loading takes the size keys as the
 * sign that a rectangle was stored.
 */
#include "app/WindowMemory.hpp"

#include "engine/PreferenceStore.hpp"

namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kFullscreen = "WindowFullscreen";

}  // namespace

RememberedWindow LoadWindowPlacement(engine::PreferenceStore& store) {
    RememberedWindow r;
    r.fullscreen = store.GetInt(kFullscreen, 0) != 0;
    // Without a stored size `windowed` stays empty, but the fullscreen flag read above is still
    // returned.
    if (!store.HasKey(kWidth) || !store.HasKey(kHeight)) return r;
    // The window backend clamps the size and checks the place against the screens there are now.
    r.windowed =
        engine::ScreenRect{store.GetInt(kX), store.GetInt(kY), store.GetInt(kWidth), store.GetInt(kHeight)};
    return r;
}

void SaveWindowPlacement(engine::PreferenceStore& store,
                         const engine::sdl::SdlBackend::Placement& placement) {
    store.SetInt(kX, placement.windowed.x);
    store.SetInt(kY, placement.windowed.y);
    store.SetInt(kWidth, placement.windowed.width);
    store.SetInt(kHeight, placement.windowed.height);
    store.SetInt(kFullscreen, placement.fullscreen ? 1 : 0);
}
