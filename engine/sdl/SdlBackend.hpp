#pragma once
// The windowed backend: an SDL2 window with an OpenGL ES 3.0 renderer, SDL2_ttf text, SVG icons, SDL2_mixer
// sound, controller rumble and the development console. Callers see no SDL, GL or ImGui type.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Backend.hpp"
#include "engine/WindowFit.hpp"
#include "engine/gl/FrameStats.hpp"

namespace engine {
class HeadlessBackend;
class ResourceStore;
class TextMeasurer;
}  // namespace engine

namespace engine::sdl {

// No display to show a window on: SDL found none, or only drivers that draw nowhere.
class NoDisplay : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How the window starts.
struct WindowSettings {
    std::string title = "Hue Blocks";
    // Window size in screen coordinates; 0: the largest portrait window that fits the display (offscreen:
    // 540 x 960).
    int width = 0;
    int height = 0;
    // The windowed position and size the last run left, used while still on a screen (wins over the size).
    std::optional<ScreenRect> remembered;
    bool fullscreen = false;
    // SDL's offscreen video driver: no display needed and nothing shown (screenshots, tests, benchmarks).
    bool offscreen = false;
    bool vsync = true;
    int samples = 4;  // multisampling; the offscreen driver gets none unless asked
    // Folder with icons/, sounds/ and optionally fonts/; empty: the source tree's assets/.
    std::filesystem::path assets;
    bool audio = true;  // open an audio device (a missing one is not an error)
    // Draw every pixel of every frame, not only what changed since the last one (comparisons, debugging).
    bool redrawWholeFrames = false;
};

using gl::FrameStats;

// The SDL backend. Draws the frame's scene, then its canvas, then (when shown) the console.
// Screen() is the drawable size in pixels; pointer events are in those pixels, origin bottom-left.
class SdlBackend final : public Backend {
  public:
    struct Impl;
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    ~SdlBackend() override;

    void PollEvents(std::vector<PlatformEvent>& events) override;
    double FrameTime() override;
    double TimeToNextFrame(int targetFrameRate) const override;
    void Wait(double seconds) override;
    ScreenMetrics Screen() const override;
    void Draw(const Frame& frame) override;
    const TextMeasurer* Measurer() const override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void PlayMusic(const AudioClip& track) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void PauseMusic(bool paused) override;
    void Rumble(float intensity, float seconds) override;
    bool CanRumble() const override;
    bool OpenUrl(std::string_view url) override;
    bool OpenFile(const std::filesystem::path& file) override;
    // A sprite for every icon file the store does not have yet (RegisterIconSprites).
    void AddResources(ResourceStore& store) override;

    // Writes the last drawn frame as a PNG (creating missing folders); false, with a line on stderr, when
    // nothing was drawn yet or the file cannot be written.
    // False when not written; the reason goes to `why`, or without it to stderr.
    bool SaveScreenshot(const std::filesystem::path& file, std::string* why = nullptr);
    // Waits until the GPU has finished every frame drawn so far (timing offscreen frames).
    void Finish();
    // The last drawn frame as RGBA rows, bottom row first; false before the first frame.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    // The window's windowed position and size and whether it is fullscreen; nothing for offscreen surfaces.
    struct Placement {
        ScreenRect windowed;
        bool fullscreen = false;
    };
    std::optional<Placement> WindowPlacement() const;
    void SetFullscreen(bool fullscreen);

    // Lets the backquote key open and close the debug console (the frame's console); off by default.
    void EnableDebugConsole(bool enabled);
    bool DebugConsoleVisible() const;
    void SetDebugConsoleVisible(bool visible);

    // The scripted input and clock of a backend made by CreateRenderBackend, else null.
    HeadlessBackend* Scripted() override;
    const FrameStats& LastFrame() const;
    bool HasAudioDevice() const;

  private:
    std::unique_ptr<Impl> _impl;
};

// A window (or, with settings.offscreen, an invisible surface) with real time, SDL input and sound. Throws
// std::runtime_error when no window or OpenGL ES 3.0 context can be made.
std::unique_ptr<Backend> CreateBackend(const WindowSettings& settings);

// Draws through an offscreen surface while time, input, sound and rumble stay with `headless` (scripted
// runs that still produce real pictures). The frame is headless->Screen() pixels. Throws like CreateBackend.
std::unique_ptr<Backend> CreateRenderBackend(std::unique_ptr<HeadlessBackend> headless,
                                             const WindowSettings& settings = {});

// The engine's backend when it is an SdlBackend, else null.
SdlBackend* Find(Backend& backend);

// Registers a sprite for every icons/<name>.svg in `assets` (empty: the source tree's) that the store does
// not have yet: texture = name, rect = the icon's full size, 100 pixels per unit. Returns how many were
// added.
int RegisterIconSprites(ResourceStore& store, const std::filesystem::path& assets = {});

// The source tree's assets folder this library was built from.
std::filesystem::path DefaultAssetFolder();

}  // namespace engine::sdl
