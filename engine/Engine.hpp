#pragma once
// The Engine object: owns the scene, clocks, input, screen, resources, tweens, routines, physics and the
// backend. Static facades (Time, Input, Screen, Physics, Resources, Tween, Routines, Application) forward to
// Engine::Current(): the engine constructed last, cleared when that engine is destroyed. That pointer is
// the only global state.
//
// RunFrame() waits until the platform says a frame is due at the target frame rate, then runs Step(); a
// browser's loop, which paces itself, calls Step() directly. Step() order:
//   1. the platform's frame time, then its events: input, screen, focus, quit; the music follows focus
//      and pause
//   2. clocks advance by the real frame time (clamped to maximumDeltaTime) times the time scale
//   3. zero or more fixed steps (accumulator; fixed step 0.02 s unless set): fixed callbacks, then
//      Behaviour::FixedUpdate
//   4. update callbacks (registration order), then Behaviour::Update
//   5. tweens, then routines, then particle systems
//   6. late callbacks, then Behaviour::LateUpdate, then camera brains follow their virtual cameras
//   7. objects destroyed during the frame are freed
//   8. the renderer draws the main camera's scene, the canvas and the console
// While paused (SetPaused, or the window lost focus) a frame only handles events and draws: no clock moves.
// Callbacks added during a pass first run in the next pass; removed ones stop at once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Backend.hpp"
#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/Time.hpp"

namespace engine {

class DebugConsole;
class MusicPlayer;
class Scene;
class UiSystem;
class PhysicsWorld;
class TweenManager;
class RoutineRunner;
class ResourceStore;

using CallbackId = std::uint32_t;  // 0 = none

// The running engine (see the file comment for the frame order).
class Engine {
  public:
    // Takes the backend; null means a HeadlessBackend. Becomes Engine::Current().
    explicit Engine(std::unique_ptr<Backend> backend = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no engine exists.
    static Engine& Current();
    static bool HasCurrent();

    // Waits for the frame to be due, then steps.
    void RunFrame();
    void RunFrames(int count);
    // One frame, without waiting.
    void Step();

    CallbackId AddFixedUpdate(std::function<void()> callback);
    CallbackId AddUpdate(std::function<void()> callback);
    CallbackId AddLateUpdate(std::function<void()> callback);
    void RemoveCallback(CallbackId id);

    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    bool IsFocused() const { return _focused; }
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    // <= 0: as fast as the backend goes.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    Scene& GetScene() { return *_scene; }
    Clock& GetClock() { return _clock; }
    InputState& GetInput() { return _input; }
    const ScreenMetrics& GetScreen() const { return _screen; }
    PhysicsWorld& GetPhysics() { return *_physics; }
    TweenManager& GetTweens() { return *_tweens; }
    RoutineRunner& GetRoutines() { return *_routines; }
    ResourceStore& GetResources() { return *_resources; }
    Platform& GetPlatform() { return *_backend; }
    Renderer& GetRenderer() { return *_backend; }
    AudioDevice& GetAudioDevice() { return *_backend; }
    // The background track; ticked every frame, paused or not.
    MusicPlayer& GetMusic() { return *_music; }
    // The UI drawn over the scene (a UiSystem registers itself); null: none.
    UiSystem* Canvas() const { return _canvas; }
    void SetCanvas(UiSystem* canvas) { _canvas = canvas; }
    // The console a shown debug console lists; DebugConsole::Global() unless set.
    void SetConsole(DebugConsole* console) { _console = console; }
    // A web address for the user's browser, through the platform. Scripted runs never start other programs:
    // the headless backend notes the address instead (HeadlessBackend::OpenedUrls). False when refused or
    // not started.
    bool OpenUrl(std::string_view url);
    // A local document of the game's (its privacy page) for the desktop's viewer; noted, not opened, when
    // scripted, like OpenUrl.
    bool OpenFile(const std::filesystem::path& file);
    // The backend as type B, or nullptr. Asked for the HeadlessBackend, a drawing backend that runs on a
    // scripted one answers with that.
    template <class B>
    B* BackendAs() {
        if (auto* backend = dynamic_cast<B*>(_backend.get())) return backend;
        if constexpr (std::is_same_v<B, HeadlessBackend>) return _backend->Scripted();
        return nullptr;
    }

  private:
    struct CallbackList {
        struct Entry {
            CallbackId id;
            std::function<void()> fn;
        };
        std::vector<Entry> entries;
        std::vector<Entry> added;  // queued while the list runs
        bool running = false;
        bool dirty = false;  // some entry was removed while running
        void Run();
        bool Remove(CallbackId id);
    };

    CallbackId Add(CallbackList& list, std::function<void()> callback);
    void WaitForFrame();
    void HandleEvents();
    void FixedStep();
    void DrawFrame();
    // Gives the canvas the renderer's text metrics, so layout measures what is drawn.
    void HandMeasurer();

    std::unique_ptr<Backend> _backend;
    std::unique_ptr<MusicPlayer> _music;
    Clock _clock;
    InputState _input;
    ScreenMetrics _screen;
    std::unique_ptr<ResourceStore> _resources;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<RoutineRunner> _routines;
    std::unique_ptr<Scene> _scene;
    CallbackList _fixedCallbacks, _updateCallbacks, _lateCallbacks;
    std::vector<PlatformEvent> _events;
    UiSystem* _canvas = nullptr;
    DebugConsole* _console = nullptr;
    CallbackId _nextCallback = 1;
    int _targetFrameRate = -1;
    bool _paused = false;
    bool _focused = true;
    bool _quitRequested = false;
};

// Application-level settings in the familiar style.
class Application {
  public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool IsFocused();
    static bool IsPaused();
    static void Quit();
};

}  // namespace engine
