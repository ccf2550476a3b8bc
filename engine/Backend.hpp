#pragma once
// A platform, a renderer and an audio device that come together, as one window's do. The engine uses each
// through its own interface (engine/platform/); the headless backend (engine/headless) drives tests.

#include "engine/platform/AudioDevice.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Renderer.hpp"

namespace engine {

class HeadlessBackend;

// All calls come from the engine's thread.
class Backend : public Platform, public Renderer, public AudioDevice {
  public:
    // The scripted clock and input behind a backend that only draws (offscreen rendering of scripted runs).
    virtual HeadlessBackend* Scripted() { return nullptr; }
};

}  // namespace engine
