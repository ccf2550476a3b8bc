/*
 * Builds the engine's parts around one backend and drives them frame by frame. HandleEvents turns
 * platform events into input, screen, focus and quit state; Step then moves the clock and passes
 * control through callbacks, behaviours, tweens, routines, particles and camera brains, and
 * DrawFrame hands the result to the backend. User callbacks sit in three lists that can be added
 * to and removed from while they run.
 */
#include "engine/Engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/Audio.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Camera.hpp"
#include "engine/DebugConsole.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/Resources.hpp"
#include "engine/Routines.hpp"
#include "engine/Scene.hpp"
#include "engine/Tween.hpp"
#include "engine/Ui.hpp"
#include "engine/VirtualCamera.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace engine {

namespace {

Engine* g_current = nullptr;

// Shields against 0.0199999 accumulations eating a fixed step.
constexpr double kStepEpsilon = 1e-9;

}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()) {
    // Set before the parts are built, so Engine::Current() already answers during their
    // construction, though parts created further down are still null.
    g_current = this;
    _music = std::make_unique<MusicPlayer>(*_backend);
    _screen = _backend->Screen();
    _resources = std::make_unique<ResourceStore>(*this);
    _backend->AddResources(*_resources);
    _physics = std::make_unique<PhysicsWorld>();
    _tweens = std::make_unique<TweenManager>(_clock);
    _routines = std::make_unique<RoutineRunner>(_clock);
    _scene = std::make_unique<Scene>(*this);
    _events.reserve(64);
    _console = &DebugConsole::Global();
}

Engine::~Engine() {
    // Objects first: their components leave the physics world and registries on the way out.
    _tweens->KillAll(false);
    _routines->StopAll();
    _scene->Clear();
    // With engines A and then B, destroying A leaves B current; destroying B leaves none, even if
    // A still exists.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("No engine exists");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        RunFrame();
}

// Runs before events and again before drawing, so a canvas set during the frame has the backend's
// metrics by the time it is drawn. Without a canvas or a measurer nothing changes.
void Engine::HandMeasurer() {
    const TextMeasurer* measurer = _backend->Measurer();
    if (_canvas && measurer && &_canvas->GetTextMeasurer() != measurer) _canvas->SetTextMeasurer(measurer);
}

void Engine::WaitForFrame() {
    // The remaining time is asked for again after each Wait, so a wait that ends early just leads
    // to another.
    for (double wait; (wait = _backend->TimeToNextFrame(_targetFrameRate)) > 0.0;)
        _backend->Wait(wait);
}

void Engine::HandleEvents() {
    _events.clear();
    HandMeasurer();
    _backend->PollEvents(_events);
    // Must come before the loop: clearing afterwards would wipe the edges that this frame's events
    // have just set.
    _input.ClearEdges();
    for (const PlatformEvent& e : _events) {
        switch (e.type) {
            case PlatformEvent::Type::PointerMove:
                _input.SetPointer(e.position);
                _input.SetPointerKind(e.pointer);
                break;
            case PlatformEvent::Type::PointerDown:
                _input.SetPointer(e.position);
                _input.SetPointerKind(e.pointer);
                _input.SetButton(e.button, true);
                break;
            case PlatformEvent::Type::PointerUp:
                _input.SetPointer(e.position);
                _input.SetPointerKind(e.pointer);
                _input.SetButton(e.button, false);
                break;
            case PlatformEvent::Type::KeyDown:
                _input.SetKey(e.key, true);
                break;
            case PlatformEvent::Type::KeyUp:
                _input.SetKey(e.key, false);
                break;
            case PlatformEvent::Type::Resize:
                _screen = e.screen;
                break;
            case PlatformEvent::Type::FocusLost:
                _focused = false;
                // Focus and SetPaused share this one flag, so gaining focus ends a pause from
                // either source.
                _paused = true;
                break;
            case PlatformEvent::Type::FocusGained:
                _focused = true;
                _paused = false;
                break;
            case PlatformEvent::Type::Quit:
                _quitRequested = true;
                break;
        }
    }
    // The backend's own metrics have the last word, which also picks up a change that came without
    // a Resize event.
    _screen = _backend->Screen();
}

void Engine::FixedStep() {
    _clock.inFixedStep = true;
    _fixedCallbacks.Run();
    const auto& behaviours = _scene->List<Behaviour>().Items();
    // Walks by index and reads the size again on each turn, so no iterator is held that a
    // FixedUpdate adding behaviours could invalidate. The loops in Step work the same way.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (b->IsActiveAndEnabled()) b->FixedUpdate();
    }
    _clock.inFixedStep = false;
}

void Engine::RunFrame() {
    WaitForFrame();
    Step();
}

void Engine::Step() {
    // A negative frame time counts as zero, so the clocks are not turned back by it.
    const double real = std::max(0.0, _backend->FrameTime());
    HandleEvents();
    _music->Tick(real, _focused, _paused);
    // A paused frame ends before FlushDestroyed too, so that call has to wait for a running frame.
    if (_paused) {
        DrawFrame();
        return;
    }

    Clock& c = _clock;
    ++c.frameCount;
    // The clamp comes before the time scale: 0.5 s real with a maximum of 0.1 and a scale of 2
    // gives 0.1 unscaled and 0.2 scaled.
    c.unscaledDeltaTime = std::min(real, c.maximumDeltaTime);
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.unscaledTime += c.unscaledDeltaTime;
    c.time += c.deltaTime;

    c.accumulator += c.deltaTime;
    // The floor keeps the loop below finite when fixedDeltaTime is zero or negative. The value is
    // read once, so a change made inside a fixed step counts from the next frame.
    const double step = std::max(c.fixedDeltaTime, 1e-4);
    // Whole steps are taken and the rest is carried over: with a step of 0.02, an accumulator of
    // 0.05 runs two steps and leaves about 0.01 for the next frame.
    while (c.accumulator + kStepEpsilon >= step) {
        c.accumulator -= step;
        c.fixedTime += step;
        FixedStep();
    }
    // The epsilon lets a step run slightly early, for example at 0.0199999995 for a step of 0.02,
    // which leaves a tiny negative remainder.
    if (c.accumulator < 0.0) c.accumulator = 0.0;

    Scene& scene = *_scene;
    _updateCallbacks.Run();
    {
        const auto& behaviours = scene.List<Behaviour>().Items();
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            Behaviour* b = behaviours[i];
            if (b->IsActiveAndEnabled()) b->Update();
        }
    }

    const float dt = static_cast<float>(c.deltaTime);
    const float udt = static_cast<float>(c.unscaledDeltaTime);
    _tweens->Update(dt, udt);
    _routines->Update(dt, udt);
    {
        const auto& systems = scene.List<ParticleSystem>().Items();
        for (std::size_t i = 0; i < systems.size(); ++i) {
            if (systems[i]->IsActiveAndEnabled()) systems[i]->Simulate(dt);
        }
    }

    _lateCallbacks.Run();
    {
        const auto& behaviours = scene.List<Behaviour>().Items();
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            Behaviour* b = behaviours[i];
            if (b->IsActiveAndEnabled()) b->LateUpdate();
        }
        const auto& brains = scene.List<CameraBrain>().Items();
        for (std::size_t i = 0; i < brains.size(); ++i) {
            if (brains[i]->IsActiveAndEnabled()) brains[i]->UpdateBrain(dt);
        }
    }

    // Both purges run while the destroyed objects still exist; after FlushDestroyed their memory
    // is gone.
    _tweens->PurgeDestroyed();
    _routines->PurgeDestroyed();
    scene.FlushDestroyed();
    DrawFrame();
}

void Engine::DrawFrame() {
    HandMeasurer();
    _backend->Draw(Frame{*_scene, Camera::Main(), _canvas, _console});
}

// While the list runs, a new entry waits in added, because growing entries could move the very
// function being called. An empty callback gets id 0, which RemoveCallback ignores.
CallbackId Engine::Add(CallbackList& list, std::function<void()> callback) {
    if (!callback) return 0;
    // One counter serves all three lists, so an id belongs to a single list and RemoveCallback can
    // try them in turn.
    const CallbackId id = _nextCallback++;
    (list.running ? list.added : list.entries).push_back({id, std::move(callback)});
    return id;
}

CallbackId Engine::AddFixedUpdate(std::function<void()> callback) {
    return Add(_fixedCallbacks, std::move(callback));
}
CallbackId Engine::AddUpdate(std::function<void()> callback) {
    return Add(_updateCallbacks, std::move(callback));
}
CallbackId Engine::AddLateUpdate(std::function<void()> callback) {
    return Add(_lateCallbacks, std::move(callback));
}

void Engine::RemoveCallback(CallbackId id) {
    if (id == 0) return;
    _fixedCallbacks.Remove(id) || _updateCallbacks.Remove(id) || _lateCallbacks.Remove(id);
}

bool Engine::CallbackList::Remove(CallbackId id) {
    for (auto* list : {&entries, &added}) {
        auto it = std::find_if(list->begin(), list->end(), [&](const Entry& e) { return e.id == id; });
        if (it == list->end()) continue;
        if (running && list == &entries) {
            // The entry may be executing: blank it and drop it after the pass.
            it->id = 0;
            dirty = true;
        } else {
            // Reached when no pass is running or when the entry still waits in added, which Run
            // does not call from, so erasing cannot disturb a pass.
            list->erase(it);
        }
        return true;
    }
    return false;
}

// While running is true, Add and Remove leave the size of entries alone, so the index and the
// function being called stay valid. Blanked entries are swept and waiting ones appended only once
// the loop is over.
void Engine::CallbackList::Run() {
    running = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An id of 0 marks an entry removed earlier in this same pass, so it is skipped at once.
        if (entries[i].id != 0) entries[i].fn();
    }
    running = false;
    if (dirty) {
        std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        dirty = false;
    }
    if (!added.empty()) {
        for (auto& e : added)
            entries.push_back(std::move(e));
        added.clear();
    }
}

// Like the other Application calls, this goes through Engine::Current() and throws
// std::logic_error when no engine exists.
int Application::TargetFrameRate() {
    return Engine::Current().TargetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().SetTargetFrameRate(fps);
}
bool Application::IsFocused() {
    return Engine::Current().IsFocused();
}
bool Application::IsPaused() {
    return Engine::Current().IsPaused();
}
// Only raises a flag. Neither Step nor RunFrames looks at it, so the loop that drives the engine
// has to check QuitRequested.
void Application::Quit() {
    Engine::Current().RequestQuit();
}

bool Engine::OpenFile(const std::filesystem::path& file) {
    return GetPlatform().OpenFile(file);
}

bool Engine::OpenUrl(std::string_view url) {
    return GetPlatform().OpenUrl(url);
}

}  // namespace engine
