#include "engine/sdl/SdlBackend.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.hpp"
#include "engine/Resources.hpp"
#include "engine/Ui.hpp"
#include "engine/desktop/SvgImages.hpp"
#include "engine/gl/Atlas.hpp"
#include "engine/gl/Damage.hpp"
#include "engine/gl/Glyphs.hpp"
#include "engine/gl/Icons.hpp"
#include "engine/gl/QuadBatch.hpp"
#include "engine/gl/SceneRenderer.hpp"
#include "engine/gl/TileMask.hpp"
#include "engine/gl/UiPainter.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/sdl/ConsoleWindow.hpp"
#include "engine/sdl/Fonts.hpp"
#include "engine/sdl/GlWindow.hpp"
#include "engine/sdl/KeyMap.hpp"
#include "engine/sdl/PngFile.hpp"
#include "engine/sdl/SdlAudio.hpp"

namespace engine::sdl {

namespace {

constexpr SDL_FingerID kNoFinger = -1;
// Sets the UI's items apart from scene items with the same triangles.
constexpr std::uint64_t kUiSalt = 0x5D1A3B7C11E0F00Dull;

std::vector<std::filesystem::path> Folders(const std::filesystem::path& assets, const char* sub) {
    std::vector<std::filesystem::path> folders{assets / sub};
    if (std::string(sub) == "fonts") folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return folders;
}

}  // namespace

std::filesystem::path DefaultAssetFolder() {
    return HB_SOURCE_ASSETS;
}

// Everything the backend owns, in construction order (GL objects after the window that holds the context).
struct SdlBackend::Impl {
    Impl(const WindowSettings& s, std::unique_ptr<HeadlessBackend> scripted)
        : settings(s),
          assets(s.assets.empty() ? DefaultAssetFolder() : s.assets),
          headless(std::move(scripted)),
          window(WindowOptionsFor(s, headless.get())),
          fonts(Folders(assets, "fonts")),
          glyphs(fonts, atlas),
          images(Folders(assets, "icons")),
          icons(images, atlas),
          batch(atlas),
          scene(atlas, glyphs, icons, batch),
          ui(glyphs, icons, atlas),
          audio(Folders(assets, "sounds"), s.audio && !headless) {
        if (!headless && !s.offscreen) StartControllers();
        lastCounter = 0;
    }

    ~Impl() {
        console.reset();
        if (controller) SDL_GameControllerClose(controller);
        if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    static GlWindowOptions WindowOptionsFor(const WindowSettings& s, const HeadlessBackend* scripted) {
        GlWindowOptions o;
        o.title = s.title;
        o.width = s.width;
        o.height = s.height;
        o.fullscreen = s.fullscreen;
        o.offscreen = s.offscreen || scripted;
        o.vsync = s.vsync;
        o.samples = o.offscreen && s.samples == WindowSettings{}.samples ? 0 : s.samples;
        if (scripted) {
            // The console lays itself out in window units: make them the frame's pixels.
            o.width = scripted->Screen().width;
            o.height = scripted->Screen().height;
        }
        return o;
    }

    void StartControllers() {
        controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!controllersStarted) return;
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    }

    ScreenMetrics Screen() const {
        if (headless) return headless->Screen();
        ScreenMetrics m;
        window.DrawableSize(m.width, m.height);
        m.dpi = window.Dpi();
        return m;
    }

    // Mouse positions come in window units from the top; the engine wants drawable pixels from the bottom.
    Vec2 ToScreen(float x, float y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        window.WindowSize(ww, wh);
        window.DrawableSize(dw, dh);
        return Vec2(x * float(dw) / float(ww), float(dh) - y * float(dh) / float(wh));
    }

    void Pointer(std::vector<BackendEvent>& out, BackendEvent::Type type, Vec2 at, int button) {
        BackendEvent e;
        e.type = type;
        e.position = at;
        e.button = button;
        if (type == BackendEvent::Type::PointerDown) {
            if (console && console->WantsPointer()) return;
            heldButtons[std::size_t(button)] = true;
        } else if (type == BackendEvent::Type::PointerUp) {
            // Only releases of presses the game saw; the console keeps its own.
            if (!heldButtons[std::size_t(button)]) return;
            heldButtons[std::size_t(button)] = false;
        }
        out.push_back(e);
    }

    void KeyEvent(std::vector<BackendEvent>& out, const SDL_KeyboardEvent& k) {
        const Key key = KeyFromSdl(k.keysym);
        const bool down = k.type == SDL_KEYDOWN;
        if (down && k.repeat) return;
        if (down && key == Key::F11 && !window.Offscreen()) window.ToggleFullscreen();
        if (down && key == Key::BackQuote && consoleEnabled) ToggleConsole();
        if (key == Key::None) return;
        const auto index = std::size_t(key);
        if (down) {
            if (console && console->WantsKeyboard() && key != Key::BackQuote) return;
            heldKeys[index] = true;
        } else {
            if (!heldKeys[index]) return;
            heldKeys[index] = false;
        }
        BackendEvent e;
        e.type = down ? BackendEvent::Type::KeyDown : BackendEvent::Type::KeyUp;
        e.key = key;
        out.push_back(e);
    }

    void Focus(std::vector<BackendEvent>& out, bool focused) {
        BackendEvent e;
        e.type = focused ? BackendEvent::Type::FocusGained : BackendEvent::Type::FocusLost;
        out.push_back(e);
        this->focused = focused;
        audio.SetPaused(!focused);
    }

    void Translate(const SDL_Event& ev, std::vector<BackendEvent>& out) {
        using T = BackendEvent::Type;
        switch (ev.type) {
            case SDL_QUIT: {
                BackendEvent e;
                e.type = T::Quit;
                out.push_back(e);
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Focus(out, false);
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Focus(out, true);
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    BackendEvent e;
                    e.type = T::Resize;
                    e.screen = Screen();
                    out.push_back(e);
                }
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    Pointer(out, T::PointerMove, ToScreen(float(ev.motion.x), float(ev.motion.y)), 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = ev.button.button == SDL_BUTTON_LEFT     ? 0
                                   : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                           : -1;
                if (button < 0) break;
                Pointer(out, ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                        ToScreen(float(ev.button.x), float(ev.button.y)), button);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts; other fingers are ignored.
                const SDL_TouchFingerEvent& f = ev.tfinger;
                if (ev.type == SDL_FINGERDOWN && finger == kNoFinger) finger = f.fingerId;
                if (f.fingerId != finger) break;
                int dw = 1, dh = 1;
                window.DrawableSize(dw, dh);
                const Vec2 at(f.x * float(dw), (1.0f - f.y) * float(dh));
                const T type = ev.type == SDL_FINGERDOWN ? T::PointerDown
                               : ev.type == SDL_FINGERUP ? T::PointerUp
                                                         : T::PointerMove;
                if (type == T::PointerUp) finger = kNoFinger;
                if (type != T::PointerMove) Pointer(out, T::PointerMove, at, 0);
                Pointer(out, type, at, 0);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                KeyEvent(out, ev.key);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!controller && controllersStarted) controller = SDL_GameControllerOpen(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == ev.cdevice.which) {
                    SDL_GameControllerClose(controller);
                    controller = nullptr;
                }
                break;
            default:
                break;
        }
    }

    void ToggleConsole() {
        if (!console) console = std::make_unique<ConsoleWindow>(window.Window(), window.Context());
        console->SetVisible(!console->Visible());
    }

    void HandMeasurer() {
        if (!fonts.Available()) return;
        UiSystem* current = UiSystem::Current();
        if (current && &current->GetTextMeasurer() != &fonts) current->SetTextMeasurer(&fonts);
    }

    double Pace(int targetFrameRate) {
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 now = SDL_GetPerformanceCounter();
        if (lastCounter == 0) {
            lastCounter = now;
            return 0.0;
        }
        // Unfocused windows idle at a few frames a second; events still wake them.
        const int rate = !focused ? 10 : targetFrameRate;
        if (rate > 0) {
            const Uint64 period = frequency / Uint64(rate);
            const Uint64 due = lastCounter + period;
            while (now + frequency / 1000 < due) {
                const auto ms = Uint32((due - now) * 1000 / frequency);
                if (!focused)
                    SDL_WaitEventTimeout(nullptr, int(std::max<Uint32>(ms, 1)));
                else
                    SDL_Delay(ms > 1 ? ms - 1 : 1);
                now = SDL_GetPerformanceCounter();
            }
        }
        const double seconds = double(now - lastCounter) / double(frequency);
        lastCounter = now;
        return seconds;
    }

    void Draw(const Scene& s, const Camera* camera) {
        atlas.BeginFrame();
        HandMeasurer();
        const ScreenMetrics screen = Screen();
        window.BeginFrame(screen.width, screen.height);
        const int w = window.FrameWidth(), h = window.FrameHeight();
        const Color clear = camera ? camera->backgroundColor : Color(0.19f, 0.3f, 0.47f, 1.0f);
        const bool consoleShown = console && console->Visible();
        ++frames;
        // What changes every pixel at once; the console is drawn over everything, so it redraws all.
        gl::Hasher key;
        key.Floats(&clear.r, 3);
        key.Word(std::uint64_t(camera != nullptr));
        key.Word(std::uint64_t(atlas.Resets()));
        key.Word(settings.redrawWholeFrames || consoleShown ? frames : 0);
        damage.Begin(w, h, key.Value());

        batch.BeginFrame();
        if (camera) scene.Prepare(s, *camera, w, h, damage);
        int uiSegment = -1;
        if (UiSystem* current = UiSystem::Current()) {
            ui.Paint(*current, batch);
            uiSegment = batch.EndSegment(glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f));
            batch.Survey(uiSegment, damage, kUiSalt);
        }
        stats = FrameStats{};
        damage.Finish();
        batch.Cull(damage);
        batch.Upload();
        if (camera) {
            scene.Cull(damage);
            scene.Upload();
        }
        if (damage.Whole()) {
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearColor(clear.r, clear.g, clear.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (!damage.Changed().empty()) {
            stats.maskCalls = mask.Prepare(damage, clear);
            // The rasteriser then skips its bins outside the changed tiles' bounds outright.
            const gl::PixelRect b = damage.Bounds();
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.x, b.y, b.width, b.height);
        }
        if (!damage.Changed().empty()) {
            if (camera) stats.sceneCalls = scene.Execute();
            if (uiSegment >= 0) stats.uiCalls = gl::DrawOverScene(batch, uiSegment);
        }
        glDisable(GL_SCISSOR_TEST);
        if (consoleShown) stats.consoleCalls = console->Draw(DebugConsole::Global(), w, h);
        stats.drawCalls = stats.maskCalls + stats.sceneCalls + stats.uiCalls + stats.consoleCalls;
        stats.redrawnRects = int(damage.Changed().size());
        stats.redrawnShare = damage.RedrawnShare();
        window.EndFrame();
    }

    WindowSettings settings;
    std::filesystem::path assets;
    std::unique_ptr<HeadlessBackend> headless;
    GlWindow window;
    gl::Atlas atlas;
    FontLibrary fonts;
    gl::Glyphs glyphs;
    desktop::SvgImages images;
    gl::IconLibrary icons;
    gl::QuadBatch batch;
    gl::SceneRenderer scene;
    gl::UiPainter ui;
    gl::DamageTracker damage;
    gl::TileMask mask;
    std::uint64_t frames = 0;
    SdlAudio audio;
    std::unique_ptr<ConsoleWindow> console;
    bool consoleEnabled = false;
    SDL_GameController* controller = nullptr;
    bool controllersStarted = false;
    bool rumbleWarned = false;
    bool focused = true;
    SDL_FingerID finger = kNoFinger;
    std::array<bool, 3> heldButtons{};
    std::array<bool, std::size_t(Key::Count)> heldKeys{};
    Uint64 lastCounter = 0;
    FrameStats stats;
    std::vector<std::uint8_t> pixels;
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

SdlBackend::~SdlBackend() = default;

void SdlBackend::PollEvents(std::vector<BackendEvent>& events) {
    Impl& m = *_impl;
    m.HandMeasurer();
    SDL_Event ev;
    if (m.headless) {
        // The window is invisible; its events only matter to the console.
        while (SDL_PollEvent(&ev))
            if (m.console) m.console->ProcessEvent(ev);
        const std::size_t first = events.size();
        m.headless->PollEvents(events);
        for (std::size_t i = first; i < events.size(); ++i)
            if (events[i].type == BackendEvent::Type::KeyDown && events[i].key == Key::BackQuote &&
                m.consoleEnabled)
                m.ToggleConsole();
        return;
    }
    while (SDL_PollEvent(&ev)) {
        if (m.console) m.console->ProcessEvent(ev);
        m.Translate(ev, events);
    }
}

double SdlBackend::BeginFrame(int targetFrameRate) {
    return _impl->headless ? _impl->headless->BeginFrame(targetFrameRate) : _impl->Pace(targetFrameRate);
}

ScreenMetrics SdlBackend::Screen() const {
    return _impl->Screen();
}

void SdlBackend::Draw(const Scene& scene, const Camera* camera) {
    if (_impl->headless) _impl->headless->Draw(scene, camera);
    _impl->Draw(scene, camera);
}

VoiceId SdlBackend::PlayAudio(const AudioClip& clip, float volume, bool loop) {
    return _impl->headless ? _impl->headless->PlayAudio(clip, volume, loop)
                           : _impl->audio.Play(clip, volume, loop);
}

void SdlBackend::StopAudio(VoiceId voice) {
    if (_impl->headless)
        _impl->headless->StopAudio(voice);
    else
        _impl->audio.Stop(voice);
}

bool SdlBackend::IsAudioPlaying(VoiceId voice) const {
    return _impl->headless ? _impl->headless->IsAudioPlaying(voice) : _impl->audio.IsPlaying(voice);
}

void SdlBackend::Rumble(float intensity, float seconds) {
    Impl& m = *_impl;
    if (m.headless) return m.headless->Rumble(intensity, seconds);
    if (!m.controller) {
        if (!m.rumbleWarned) std::fputs("hueblocks: no game controller; no rumble\n", stderr);
        m.rumbleWarned = true;
        return;
    }
    const float i = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
    const float s = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 10.0f) : 0.0f;
    const auto strength = Uint16(i * 65535.0f);
    SDL_GameControllerRumble(m.controller, strength, strength, Uint32(s * 1000.0f));
}

void SdlBackend::AddResources(ResourceStore& store) {
    RegisterIconSprites(store, _impl->assets);
}

void SdlBackend::Finish() {
    glFinish();
}

bool SdlBackend::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    return _impl->window.ReadFrame(rgba, width, height);
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    Impl& m = *_impl;
    int w = 0, h = 0;
    std::string error = "nothing drawn yet";
    if (m.window.ReadFrame(m.pixels, w, h) && WritePng(file, m.pixels, w, h, error)) return true;
    std::fprintf(stderr, "hueblocks: screenshot %s not written: %s\n", file.c_str(), error.c_str());
    return false;
}

void SdlBackend::EnableDebugConsole(bool enabled) {
    _impl->consoleEnabled = enabled;
    if (!enabled && _impl->console) _impl->console->SetVisible(false);
}

bool SdlBackend::DebugConsoleVisible() const {
    return _impl->console && _impl->console->Visible();
}

void SdlBackend::SetDebugConsoleVisible(bool visible) {
    if (visible == DebugConsoleVisible()) return;
    _impl->ToggleConsole();
}

HeadlessBackend* SdlBackend::Scripted() {
    return _impl->headless.get();
}

const TextMeasurer& SdlBackend::Measurer() const {
    return _impl->fonts;
}

const FrameStats& SdlBackend::LastFrame() const {
    return _impl->stats;
}

bool SdlBackend::HasAudioDevice() const {
    return _impl->audio.HasDevice();
}

std::unique_ptr<Backend> CreateBackend(const WindowSettings& settings) {
    return std::make_unique<SdlBackend>(std::make_unique<SdlBackend::Impl>(settings, nullptr));
}

std::unique_ptr<Backend> CreateRenderBackend(std::unique_ptr<HeadlessBackend> headless,
                                             const WindowSettings& settings) {
    if (!headless) headless = std::make_unique<HeadlessBackend>();
    return std::make_unique<SdlBackend>(std::make_unique<SdlBackend::Impl>(settings, std::move(headless)));
}

SdlBackend* Find(Backend& backend) {
    return dynamic_cast<SdlBackend*>(&backend);
}

int RegisterIconSprites(ResourceStore& store, const std::filesystem::path& assets) {
    const std::filesystem::path folder = (assets.empty() ? DefaultAssetFolder() : assets) / "icons";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        Vec2 size;
        if (store.FindSprite(name) || !desktop::SvgImages::ReadSize(file, size)) continue;
        Sprite sprite;
        sprite.name = name;
        sprite.texture = name;
        sprite.rect = Rect{0.0f, 0.0f, size.x, size.y};
        store.AddSprite(std::move(sprite));
        ++added;
    }
    return added;
}

}  // namespace engine::sdl
