#pragma once
// What the engine asks of the machine it runs on: events, time and pacing, the screen, rumble.

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/UrlOpener.hpp"

namespace engine {

class ResourceStore;

// One platform event, applied by the engine at the start of the next frame.
struct PlatformEvent {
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
    Float2 position{0.0f};                     // PointerMove/Down/Up: screen pixels, origin bottom-left, y up
    int button = 0;                            // PointerDown/Up
    PointerKind pointer = PointerKind::Touch;  // PointerMove/Down/Up
    Key key = Key::None;                       // KeyDown/Up
    ScreenMetrics screen;                      // Resize
};

// Nothing here blocks but Wait, which only a loop of our own calls between frames: a browser's loop
// paces itself and steps the engine when it is time.
class Platform {
  public:
    virtual ~Platform() = default;

    // Appends the events that arrived since the previous call.
    virtual void PollEvents(std::vector<PlatformEvent>& events) = 0;
    // The real seconds since the previous call (0 on the first).
    virtual double FrameTime() = 0;
    // Seconds until the next frame is due at targetFrameRate (<= 0: no limit); 0 when it is due now.
    virtual double TimeToNextFrame(int targetFrameRate) const {
        (void)targetFrameRate;
        return 0.0;
    }
    // Sleeps for up to `seconds`, waking early when events arrive.
    virtual void Wait(double seconds) { (void)seconds; }
    virtual ScreenMetrics Screen() const = 0;

    // Vibrates the device; intensity 0..1.
    virtual void Rumble(float intensity, float seconds) = 0;
    // Whether Rumble can be felt now (a desktop needs a controller with a motor); the headless backend
    // keeps every request, so it says yes.
    virtual bool CanRumble() const { return true; }

    // A web address for the user's browser, or a local document of the game's for the desktop's viewer;
    // false when refused or not started. UrlOpener decides what may be opened, and a platform's services
    // library how it opens.
    virtual bool OpenUrl(std::string_view url) { return UrlOpener::Open(url); }
    virtual bool OpenFile(const std::filesystem::path& file) { return UrlOpener::OpenFile(file); }

    // Adds what the platform brings to a new engine's resource store (sprites for its icon files), before any
    // game code looks things up there.
    virtual void AddResources(ResourceStore& store) { (void)store; }
};

}  // namespace engine
