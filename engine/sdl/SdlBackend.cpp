/*
 * Joins window, drawing, sound, input and debug console into one engine backend that runs in two
 * modes. Live, SDL events are translated into platform events, and time, sound and rumble come
 * from the machine. With a scripted HeadlessBackend, that object supplies events, clock, screen
 * size and sound, while frames are still drawn for real into an invisible window. The public
 * methods mostly pick between the two by testing `headless`; Impl holds the shared state, above
 * all which keys and buttons the game believes are down.
 */
#include "engine/sdl/SdlBackend.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/Camera.hpp"
#include "engine/Resources.hpp"
#include "engine/Ui.hpp"
#include "engine/desktop/SvgImages.hpp"
#include "engine/gl/FrameRenderer.hpp"
#include "engine/gl/FrameTarget.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/sdl/ConsoleWindow.hpp"
#include "engine/sdl/Fonts.hpp"
#include "engine/sdl/KeyMap.hpp"
#include "engine/sdl/PngFile.hpp"
#include "engine/sdl/SdlAudio.hpp"
#include "engine/sdl/SdlWindow.hpp"

namespace engine::sdl {

namespace {

// Means that no finger is the pointer, so the next one to touch becomes it.
constexpr SDL_FingerID kNoFinger = -1;

// Fonts get a system folder as a second place after the assets; the other kinds have the assets
// alone.
std::vector<std::filesystem::path> Folders(const std::filesystem::path& assets, const char* sub) {
    std::vector<std::filesystem::path> folders{assets / sub};
    if (std::string(sub) == "fonts") folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return folders;
}

}  // namespace

// Fixed when the program is built; used wherever the settings or the caller leave the asset folder
// empty.
std::filesystem::path DefaultAssetFolder() {
    return HB_SOURCE_ASSETS;
}

// Everything the backend owns, in construction order (GL objects after the window that holds the context).
struct SdlBackend::Impl {
    // Members are built in the order they are declared, not the order listed here. `headless` has
    // to come before the window and the target, which read the scripted screen and mode from it;
    // `scripted` itself is null once it has been moved from. The audio device stays closed in a
    // scripted run, whatever the settings say.
    Impl(const WindowSettings& s, std::unique_ptr<HeadlessBackend> scripted)
        : settings(s),
          assets(s.assets.empty() ? DefaultAssetFolder() : s.assets),
          headless(std::move(scripted)),
          window(WindowOptionsFor(s, headless.get())),
          target(SamplesFor(s, headless.get())),
          fonts(Folders(assets, "fonts")),
          images(Folders(assets, "icons")),
          renderer(fonts, images),
          audio(Folders(assets, "sounds"), s.audio && !headless) {
        // Only a live, visible window opens controllers.
        if (!headless && !s.offscreen) StartControllers();
        lastCounter = 0;
    }

    ~Impl() {
        // The console goes first, while the window and GL context it was made with still exist.
        // The controller is closed before its SDL subsystem is shut down.
        console.reset();
        if (controller) SDL_GameControllerClose(controller);
        if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // The offscreen driver gets no multisampling unless asked.
    static int SamplesFor(const WindowSettings& s, const HeadlessBackend* scripted) {
        const bool offscreen = s.offscreen || scripted;
        // A sample count equal to the default counts as not asked for: offscreen it becomes 0,
        // while a different number is kept.
        return offscreen && s.samples == WindowSettings{}.samples ? 0 : s.samples;
    }

    static SdlWindowOptions WindowOptionsFor(const WindowSettings& s, const HeadlessBackend* scripted) {
        SdlWindowOptions o;
        o.title = s.title;
        o.width = s.width;
        o.height = s.height;
        o.remembered = s.remembered;
        o.fullscreen = s.fullscreen;
        // A scripted run is offscreen even when the settings do not say so.
        o.offscreen = s.offscreen || scripted;
        o.vsync = s.vsync;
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
        // Not each joystick is known to SDL as a game controller. The loop ends at the first that
        // opens; one that fails to open leaves null and the next is tried.
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    }

    // Event positions, resize events and the frame target take their size from here, so in a
    // scripted run they follow the script and not the window.
    ScreenMetrics Screen() const {
        if (headless) return headless->Screen();
        ScreenMetrics m;
        window.DrawableSize(m.width, m.height);
        m.dpi = window.Dpi();
        return m;
    }

    // Mouse positions come in window units from the top; the engine wants drawable pixels from the bottom.
    Float2 ToScreen(float x, float y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        window.WindowSize(ww, wh);
        window.DrawableSize(dw, dh);
        // In an 800x600 window with 1600x1200 drawable pixels, the mouse at (100, 50) becomes
        // (200, 1100).
        return Float2(x * float(dw) / float(ww), float(dh) - y * float(dh) / float(wh));
    }

    // Queues a pointer event unless the console claims it. `button` indexes heldButtons, so it
    // must be 0, 1 or 2; moves pass 0 and are always sent on. Mouse and touch share the held state
    // of button 0.
    void Pointer(std::vector<PlatformEvent>& out, PlatformEvent::Type type, Float2 at, int button,
                 PointerKind kind) {
        PlatformEvent e;
        e.type = type;
        e.position = at;
        e.button = button;
        e.pointer = kind;
        if (type == PlatformEvent::Type::PointerDown) {
            // Returns before the button is marked as held, so the matching release is dropped as
            // well.
            if (console && console->WantsPointer()) return;
            heldButtons[std::size_t(button)] = true;
        } else if (type == PlatformEvent::Type::PointerUp) {
            // Only releases of presses the game saw; the console keeps its own.
            if (!heldButtons[std::size_t(button)]) return;
            heldButtons[std::size_t(button)] = false;
        }
        out.push_back(e);
    }

    // Turns a key press or release into at most one event. The window and console shortcuts are
    // handled first, so they work even while the console is taking the keyboard.
    void KeyEvent(std::vector<PlatformEvent>& out, const SDL_KeyboardEvent& k) {
        const Key key = KeyFromSdl(k.keysym);
        const bool down = k.type == SDL_KEYDOWN;
        // SDL repeats a held key as further presses; the game gets just the first.
        if (down && k.repeat) return;
        // The key is not used up here: it goes on to the game like others.
        if (down && key == Key::F11 && !window.Offscreen()) window.ToggleFullscreen();
        if (down && key == Key::BackQuote && consoleEnabled) ToggleConsole();
        if (key == Key::None) return;
        const auto index = std::size_t(key);
        if (down) {
            // The backquote is let through because it has just toggled the console, and the game
            // should see its press and release as a pair.
            if (console && console->WantsKeyboard() && key != Key::BackQuote) return;
            heldKeys[index] = true;
        } else {
            // A key pressed before the console opened still gets its release, while one typed into
            // the console does not leak a release into the game.
            if (!heldKeys[index]) return;
            heldKeys[index] = false;
        }
        PlatformEvent e;
        e.type = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
        e.key = key;
        out.push_back(e);
    }

    // Controller buttons arrive as keys of their own, so scripts, recordings and the game treat them alike.
    void PadKey(std::vector<PlatformEvent>& out, Key key, bool down) {
        const auto index = std::size_t(key);
        // Buttons and stick share these keys, so a press of a key already down, or a release of
        // one already up, sends nothing.
        if (down == heldKeys[index]) return;
        heldKeys[index] = down;
        PlatformEvent e;
        e.type = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
        e.key = key;
        out.push_back(e);
    }

    static Key PadButton(Uint8 button) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_A:
                return Key::PadA;
            case SDL_CONTROLLER_BUTTON_B:
                return Key::PadB;
            case SDL_CONTROLLER_BUTTON_X:
                return Key::PadX;
            case SDL_CONTROLLER_BUTTON_Y:
                return Key::PadY;
            case SDL_CONTROLLER_BUTTON_BACK:
                return Key::PadBack;
            case SDL_CONTROLLER_BUTTON_START:
                return Key::PadStart;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                return Key::PadLeftShoulder;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                return Key::PadRightShoulder;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return Key::PadUp;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return Key::PadDown;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return Key::PadLeft;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return Key::PadRight;
            // Buttons without a key of their own give None, which the caller drops.
            default:
                return Key::None;
        }
    }

    // The left stick works as the d-pad: pushed past half way it presses, back under a third it lets go.
    void PadStick(std::vector<PlatformEvent>& out, Uint8 axis, Sint16 value) {
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
        const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
        // Each axis feeds two opposite sides, one with the sign turned, and SDL counts down as
        // positive on Y. Widening to int first matters for -32768, whose opposite does not fit in
        // Sint16.
        PadStickSide(out, x ? 0 : 1, x ? Key::PadLeft : Key::PadUp, -int(value));
        PadStickSide(out, x ? 2 : 3, x ? Key::PadRight : Key::PadDown, int(value));
    }

    void PadStickSide(std::vector<PlatformEvent>& out, int side, Key key, int amount) {
        // The gap between the two limits stops a stick resting near one of them from flickering.
        // Pushed to 20000 it presses, at 12000 it stays held, and at 10000 it lets go.
        constexpr int kPress = 16384, kRelease = 10922;
        bool& held = stickHeld[std::size_t(side)];
        if (!held && amount > kPress) {
            held = true;
            PadKey(out, key, true);
        } else if (held && amount < kRelease) {
            held = false;
            PadKey(out, key, false);
        }
    }

    void Focus(std::vector<PlatformEvent>& out, bool focused) {
        PlatformEvent e;
        e.type = focused ? PlatformEvent::Type::FocusGained : PlatformEvent::Type::FocusLost;
        out.push_back(e);
        this->focused = focused;
        // Losing focus holds the sound channels along with the event; the music is left to
        // PauseMusic.
        audio.SetPaused(!focused);
    }

    // Maps one SDL event to none, one or several platform events, appended in the order the game
    // should see them. It is used in live mode only; a scripted run takes its events from the
    // script.
    void Translate(const SDL_Event& ev, std::vector<PlatformEvent>& out) {
        using T = PlatformEvent::Type;
        switch (ev.type) {
            case SDL_QUIT: {
                PlatformEvent e;
                e.type = T::Quit;
                out.push_back(e);
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Focus(out, false);
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Focus(out, true);
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    PlatformEvent e;
                    e.type = T::Resize;
                    // Asks for the size again instead of using the event's numbers, which are in
                    // window units and not in drawable pixels.
                    e.screen = Screen();
                    out.push_back(e);
                }
                break;
            // A touch screen's mouse events copy its finger events, which arrive as touch below.
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    Pointer(out, T::PointerMove, ToScreen(float(ev.motion.x), float(ev.motion.y)), 0,
                            PointerKind::Mouse);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = ev.button.button == SDL_BUTTON_LEFT     ? 0
                                   : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                           : -1;
                // Extra mouse buttons have no place in heldButtons and are left out.
                if (button < 0) break;
                Pointer(out, ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                        ToScreen(float(ev.button.x), float(ev.button.y)), button, PointerKind::Mouse);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts; other fingers are ignored.
                const SDL_TouchFingerEvent& f = ev.tfinger;
                if (ev.type == SDL_FINGERDOWN && finger == kNoFinger) finger = f.fingerId;
                // Once the pointer finger lifts, another finger still on the screen does not take
                // over; it has to touch anew.
                if (f.fingerId != finger) break;
                int dw = 1, dh = 1;
                window.DrawableSize(dw, dh);
                // Finger positions are fractions of the window from the top left: y 0.25 on 1000
                // pixels gives 750 from the bottom.
                const Float2 at(f.x * float(dw), (1.0f - f.y) * float(dh));
                const T type = ev.type == SDL_FINGERDOWN ? T::PointerDown
                               : ev.type == SDL_FINGERUP ? T::PointerUp
                                                         : T::PointerMove;
                if (type == T::PointerUp) finger = kNoFinger;
                // A finger has no position before it touches, so a move brings the pointer there
                // ahead of the press. A release gets one too, for where the finger lifted.
                if (type != T::PointerMove) Pointer(out, T::PointerMove, at, 0, PointerKind::Touch);
                Pointer(out, type, at, 0, PointerKind::Touch);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                KeyEvent(out, ev.key);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const Key key = PadButton(ev.cbutton.button); key != Key::None)
                    PadKey(out, key, ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                PadStick(out, ev.caxis.axis, ev.caxis.value);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Added events carry a device index, while removed events carry an instance id.
                // That is why the removal below compares ids and does not reuse the index.
                if (!controller && controllersStarted) controller = SDL_GameControllerOpen(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == ev.cdevice.which) {
                    SDL_GameControllerClose(controller);
                    // Cleared so that the next controller plugged in can take its place.
                    controller = nullptr;
                }
                break;
            default:
                break;
        }
    }

    void ToggleConsole() {
        // Built at the first toggle, so a run that never shows the console never creates it.
        if (!console) console = std::make_unique<ConsoleWindow>(window.Window(), window.Context());
        console->SetVisible(!console->Visible());
    }

    double FrameTime() {
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first call has nothing to measure from and gives 0, so loading time does not count
        // as a frame.
        if (lastCounter == 0) {
            lastCounter = now;
            return 0.0;
        }
        const double seconds = double(now - lastCounter) / double(SDL_GetPerformanceFrequency());
        lastCounter = now;
        return seconds;
    }

    // Seconds left until the next frame is due, counted from the last FrameTime call. With
    // 1,000,000 ticks a second and a rate of 50, a frame is 20,000 ticks; 12,000 ticks after the
    // last one this gives 0.008. Before the first frame, or with focus and a rate of 0 or less,
    // there is no waiting.
    double TimeToNextFrame(int targetFrameRate) const {
        // Unfocused windows idle at a few frames a second; events still wake them.
        const int rate = !focused ? 10 : targetFrameRate;
        if (lastCounter == 0 || rate <= 0) return 0.0;
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 now = SDL_GetPerformanceCounter();
        const Uint64 due = lastCounter + frequency / Uint64(rate);
        // Within a millisecond is on time.
        if (now + frequency / 1000 >= due) return 0.0;
        // The check above has made sure that `due` lies ahead, so the unsigned subtraction cannot
        // wrap.
        return double(due - now) / double(frequency);
    }

    void Wait(double seconds) {
        // One call waits for a second at most.
        const auto ms = Uint32(std::clamp(seconds, 0.0, 1.0) * 1000.0);
        if (!focused)
            SDL_WaitEventTimeout(nullptr, int(std::max<Uint32>(ms, 1)));
        else
            SDL_Delay(ms > 1 ? ms - 1 : 1);
    }

    // Draws into the frame target first, then the console on top of it, and presents last, so the
    // window and a later ReadFrame both have the console in the picture.
    void Draw(const Frame& frame) {
        const ScreenMetrics screen = Screen();
        target.Bind(screen.width, screen.height);
        // The console is drawn over everything, so with it shown every pixel is redrawn.
        const bool consoleShown = console && console->Visible() && frame.console;
        renderer.Draw(target, frame.scene, frame.camera, frame.canvas,
                      settings.redrawWholeFrames || consoleShown);
        if (consoleShown) {
            // The renderer's own statistics are changed in place, so LastFrame reports the
            // console's calls as part of the total.
            FrameStats& stats = renderer.Stats();
            stats.consoleCalls = console->Draw(*frame.console, target.Width(), target.Height());
            stats.drawCalls += stats.consoleCalls;
        }
        window.Present(target);
    }

    WindowSettings settings;
    std::filesystem::path assets;
    // Null in live mode; this is what the public methods test to choose a mode.
    std::unique_ptr<HeadlessBackend> headless;
    SdlWindow window;
    gl::FrameTarget target;
    FontLibrary fonts;
    desktop::SvgImages images;
    gl::FrameRenderer renderer;
    SdlAudio audio;
    // Null until first toggled, and then kept while hidden.
    std::unique_ptr<ConsoleWindow> console;
    bool consoleEnabled = false;
    SDL_GameController* controller = nullptr;
    bool controllersStarted = false;
    // Set after the first message, so a game that rumbles often does not fill stderr.
    bool rumbleWarned = false;
    bool focused = true;
    SDL_FingerID finger = kNoFinger;
    // Left, right and middle: the presses the game was told of and has not yet seen released.
    std::array<bool, 3> heldButtons{};
    // The same for keys, with the controller's buttons among them.
    std::array<bool, std::size_t(Key::Count)> heldKeys{};
    std::array<bool, 4> stickHeld{};  // the left stick pushed left, up, right, down
    Uint64 lastCounter = 0;
    // Kept between screenshots so that its memory can be used again.
    std::vector<std::uint8_t> pixels;
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
SdlBackend::~SdlBackend() = default;

void SdlBackend::PollEvents(std::vector<PlatformEvent>& events) {
    Impl& m = *_impl;
    SDL_Event ev;
    if (m.headless) {
        // The window is invisible; its events only matter to the console.
        while (SDL_PollEvent(&ev))
            if (m.console) m.console->ProcessEvent(ev);
        // The caller's list may already hold events; only those the script adds now are searched
        // for the console key.
        const std::size_t first = events.size();
        m.headless->PollEvents(events);
        for (std::size_t i = first; i < events.size(); ++i)
            if (events[i].type == PlatformEvent::Type::KeyDown && events[i].key == Key::BackQuote &&
                m.consoleEnabled)
                m.ToggleConsole();
        return;
    }
    while (SDL_PollEvent(&ev)) {
        // The console is shown each event first but does not take it away; Pointer and KeyEvent
        // decide what the game gets.
        if (m.console) m.console->ProcessEvent(ev);
        m.Translate(ev, events);
    }
}

double SdlBackend::FrameTime() {
    return _impl->headless ? _impl->headless->FrameTime() : _impl->FrameTime();
}

double SdlBackend::TimeToNextFrame(int targetFrameRate) const {
    return _impl->headless ? _impl->headless->TimeToNextFrame(targetFrameRate)
                           : _impl->TimeToNextFrame(targetFrameRate);
}

void SdlBackend::Wait(double seconds) {
    // A scripted run does not sleep, so it goes as fast as it can draw.
    if (!_impl->headless) _impl->Wait(seconds);
}

ScreenMetrics SdlBackend::Screen() const {
    return _impl->Screen();
}

void SdlBackend::Draw(const Frame& frame) {
    // The script's backend gets the frame too, ahead of the real drawing.
    if (_impl->headless) _impl->headless->Draw(frame);
    _impl->Draw(frame);
}

const TextMeasurer* SdlBackend::Measurer() const {
    // Callers must be ready for null, which they get when the fonts are not available.
    return _impl->fonts.Available() ? &_impl->fonts : nullptr;
}

VoiceId SdlBackend::Play(const AudioClip& clip, float volume, bool loop) {
    return _impl->headless ? _impl->headless->Play(clip, volume, loop)
                           : _impl->audio.Play(clip, volume, loop);
}

void SdlBackend::Stop(VoiceId voice) {
    if (_impl->headless)
        _impl->headless->Stop(voice);
    else
        _impl->audio.Stop(voice);
}

bool SdlBackend::IsPlaying(VoiceId voice) const {
    return _impl->headless ? _impl->headless->IsPlaying(voice) : _impl->audio.IsPlaying(voice);
}

void SdlBackend::PlayMusic(const AudioClip& track) {
    if (_impl->headless)
        _impl->headless->PlayMusic(track);
    else
        _impl->audio.PlayMusic(track);
}

void SdlBackend::StopMusic() {
    if (_impl->headless)
        _impl->headless->StopMusic();
    else
        _impl->audio.StopMusic();
}

void SdlBackend::SetMusicVolume(float volume) {
    if (_impl->headless)
        _impl->headless->SetMusicVolume(volume);
    else
        _impl->audio.SetMusicVolume(volume);
}

void SdlBackend::PauseMusic(bool paused) {
    if (_impl->headless)
        _impl->headless->PauseMusic(paused);
    else
        _impl->audio.PauseMusic(paused);
}

void SdlBackend::Rumble(float intensity, float seconds) {
    Impl& m = *_impl;
    // A scripted run hands rumble over before the controller check, so it prints no message here.
    if (m.headless) return m.headless->Rumble(intensity, seconds);
    if (!m.controller) {
        if (!m.rumbleWarned) std::fputs("hueblocks: no game controller; no rumble\n", stderr);
        m.rumbleWarned = true;
        return;
    }
    const float i = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
    const float s = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 10.0f) : 0.0f;
    // Both motors get the same strength: 0.5 gives 32767 of 65535. The time is capped at 10
    // seconds, and a value that is not finite counts as 0.
    const auto strength = Uint16(i * 65535.0f);
    SDL_GameControllerRumble(m.controller, strength, strength, Uint32(s * 1000.0f));
}

bool SdlBackend::CanRumble() const {
    const Impl& m = *_impl;
    if (m.headless) return m.headless->CanRumble();
    return m.controller && SDL_GameControllerHasRumble(m.controller);
}

bool SdlBackend::OpenUrl(std::string_view url) {
    // A scripted run must not open anything on the desktop itself, so the request goes to the
    // script's backend.
    return _impl->headless ? _impl->headless->OpenUrl(url) : Backend::OpenUrl(url);
}

bool SdlBackend::OpenFile(const std::filesystem::path& file) {
    return _impl->headless ? _impl->headless->OpenFile(file) : Backend::OpenFile(file);
}

void SdlBackend::AddResources(ResourceStore& store) {
    RegisterIconSprites(store, _impl->assets);
}

void SdlBackend::Finish() {
    // Blocks until the GL commands given so far have been carried out.
    glFinish();
}

bool SdlBackend::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    return _impl->target.ReadFrame(rgba, width, height);
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file, std::string* why) {
    Impl& m = *_impl;
    int w = 0, h = 0;
    // Stays as the reason when ReadFrame fails, since WritePng is then not called; otherwise
    // WritePng puts its own reason here.
    std::string error = "nothing drawn yet";
    if (m.target.ReadFrame(m.pixels, w, h) && WritePng(file, m.pixels, w, h, error)) return true;
    if (why)
        *why = error;
    else
        std::fprintf(stderr, "hueblocks: screenshot %s not written: %s\n", file.c_str(), error.c_str());
    return false;
}

std::optional<SdlBackend::Placement> SdlBackend::WindowPlacement() const {
    const SdlWindow& w = _impl->window;
    // Scripted runs end here as well, as their window is made offscreen.
    if (w.Offscreen()) return std::nullopt;
    return Placement{w.WindowedRect(), w.Fullscreen()};
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    _impl->window.SetFullscreen(fullscreen);
}

void SdlBackend::EnableDebugConsole(bool enabled) {
    _impl->consoleEnabled = enabled;
    // Hides the console but keeps it, so enabling it again does not build a new one.
    if (!enabled && _impl->console) _impl->console->SetVisible(false);
}

bool SdlBackend::DebugConsoleVisible() const {
    return _impl->console && _impl->console->Visible();
}

void SdlBackend::SetDebugConsoleVisible(bool visible) {
    // ToggleConsole only flips, so it may be called just when the state really has to change. This
    // way in does not depend on consoleEnabled, which governs the key.
    if (visible == DebugConsoleVisible()) return;
    _impl->ToggleConsole();
}

HeadlessBackend* SdlBackend::Scripted() {
    return _impl->headless.get();
}

const FrameStats& SdlBackend::LastFrame() const {
    return _impl->renderer.Stats();
}

bool SdlBackend::HasAudioDevice() const {
    // False in a scripted run, where the device is never opened.
    return _impl->audio.HasDevice();
}

std::unique_ptr<Backend> CreateBackend(const WindowSettings& settings) {
    return std::make_unique<SdlBackend>(std::make_unique<SdlBackend::Impl>(settings, nullptr));
}

std::unique_ptr<Backend> CreateRenderBackend(std::unique_ptr<HeadlessBackend> headless,
                                             const WindowSettings& settings) {
    // Impl takes a null `headless` to mean live mode, so a default one is made to keep this a
    // scripted run.
    if (!headless) headless = std::make_unique<HeadlessBackend>();
    return std::make_unique<SdlBackend>(std::make_unique<SdlBackend::Impl>(settings, std::move(headless)));
}

SdlBackend* Find(Backend& backend) {
    // Gives null when the backend is of another kind.
    return dynamic_cast<SdlBackend*>(&backend);
}

// Adds a sprite for each SVG icon the store does not know by name yet, and returns how many were
// added. "heart.svg" becomes the sprite "heart", whose texture has the same name and whose rect
// covers the full size read from the file.
int RegisterIconSprites(ResourceStore& store, const std::filesystem::path& assets) {
    const std::filesystem::path folder = (assets.empty() ? DefaultAssetFolder() : assets) / "icons";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code given, a missing folder yields an empty loop instead of an exception,
    // and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Folders are listed in no fixed order; sorting adds the sprites in the same order on each
    // machine.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        Float2 size;
        // A sprite already in the store wins, so a second call with the same folder adds nothing.
        // A file whose size cannot be read is passed over.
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
