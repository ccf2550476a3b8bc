#pragma once
// What a platform supplies to the engine: events, time, drawing, audio and rumble.
// The headless backend (engine/headless) drives tests; a windowed backend implements the same interface.

#include <cstdint>
#include <vector>

#include "engine/Input.hpp"
#include "engine/Screen.hpp"

namespace engine {

class Scene;
class Camera;
class HeadlessBackend;
class ResourceStore;
struct AudioClip;

// One platform event, applied by the engine at the start of the next frame.
struct BackendEvent {
    enum class Type {
        PointerMove,
        PointerDown,
        PointerUp,
        KeyDown,
        KeyUp,
        Resize,
        FocusLost,
        FocusGained,
        Quit
    };
    Type type = Type::PointerMove;
    Vec2 position{0.0f};   // PointerMove/Down/Up: screen pixels, origin bottom-left, y up
    int button = 0;        // PointerDown/Up
    Key key = Key::None;   // KeyDown/Up
    ScreenMetrics screen;  // Resize
};

using VoiceId = std::uint32_t;  // 0 = no voice

// Platform services. All calls come from the engine's thread.
class Backend {
  public:
    virtual ~Backend() = default;

    // Appends the events that arrived since the previous call.
    virtual void PollEvents(std::vector<BackendEvent>& events) = 0;
    // Blocks as needed to honour targetFrameRate (<= 0: no limit) and returns the real seconds since the
    // previous call (0 on the first).
    virtual double BeginFrame(int targetFrameRate) = 0;
    virtual ScreenMetrics Screen() const = 0;
    // Draws the scene's plain data (renderers, sprites, texts, particles, UI) through `camera` (may be null).
    virtual void Draw(const Scene& scene, const Camera* camera) = 0;

    virtual VoiceId PlayAudio(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void StopAudio(VoiceId voice) = 0;
    virtual bool IsAudioPlaying(VoiceId voice) const = 0;

    // Vibrates the device; intensity 0..1.
    virtual void Rumble(float intensity, float seconds) = 0;
    // Whether Rumble can be felt now (a desktop needs a controller with a motor); the headless backend
    // keeps every request, so it says yes.
    virtual bool CanRumble() const { return true; }

    // Adds what the platform brings to a new engine's resource store (sprites for its icon files), before any
    // game code looks things up there.
    virtual void AddResources(ResourceStore& store) { (void)store; }

    // The scripted clock and input behind a backend that only draws (offscreen rendering of scripted runs).
    virtual HeadlessBackend* Scripted() { return nullptr; }
};

}  // namespace engine
