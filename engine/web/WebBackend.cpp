#include "engine/web/WebBackend.hpp"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Audio.hpp"
#include "engine/Resources.hpp"
#include "engine/UrlOpener.hpp"
#include "engine/gl/FrameRenderer.hpp"
#include "engine/gl/FrameTarget.hpp"
#include "engine/web/PngImages.hpp"
#include "engine/web/StbFonts.hpp"

namespace engine::web {

namespace {

// What the page's listeners hand over between frames; one page, one backend.
std::vector<PlatformEvent> g_pending;

enum PointerPhase { kDown = 0, kMove = 1, kUp = 2 };

// The page's listeners: mouse and pen through pointer events, the first finger through touch events (which
// also keeps the browser from scrolling or zooming), keys on the window, and the tab being hidden.
// Positions reach C++ in canvas pixels from the top-left.
// clang-format off
EM_JS(void, hb_web_listen, (const char* selector), {
    // Once a page: a backend made again (after a script run in the page) finds them in place.
    if (Module.hbListening) return;
    Module.hbListening = true;
    const canvas = document.querySelector(UTF8ToString(selector));
    // kind: 0 touch, 1 mouse, 2 pen (engine::PointerKind).
    const at = (x, y, phase, kind) => {
        const r = canvas.getBoundingClientRect();
        Module._hb_web_pointer(phase, (x - r.left) * canvas.width / Math.max(r.width, 1),
                               (y - r.top) * canvas.height / Math.max(r.height, 1), kind);
    };
    let held = false;
    const pointer = (phase) => (e) => {
        if (e.pointerType === "touch") return;
        if (phase !== 1 && e.button !== 0) return;
        if (phase === 0) {
            held = true;
            try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        } else if (phase === 2) {
            if (!held) return;
            held = false;
        }
        e.preventDefault();
        at(e.clientX, e.clientY, phase, e.pointerType === "pen" ? 2 : 1);
    };
    canvas.addEventListener("pointerdown", pointer(0));
    canvas.addEventListener("pointermove", pointer(1));
    canvas.addEventListener("pointerup", pointer(2));
    canvas.addEventListener("pointercancel", pointer(2));
    let finger = null;
    const touch = (phase) => (e) => {
        e.preventDefault();
        for (const t of e.changedTouches) {
            if (phase === 0 && finger === null) finger = t.identifier;
            if (t.identifier !== finger) continue;
            if (phase === 2) finger = null;
            at(t.clientX, t.clientY, phase, 0);
        }
    };
    const active = {passive: false};
    canvas.addEventListener("touchstart", touch(0), active);
    canvas.addEventListener("touchmove", touch(1), active);
    canvas.addEventListener("touchend", touch(2), active);
    canvas.addEventListener("touchcancel", touch(2), active);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    const key = (down) => (e) => {
        if (e.repeat) return;
        const code = e.code || "";
        const size = lengthBytesUTF8(code) + 1;
        const buffer = _malloc(size);
        stringToUTF8(code, buffer, size);
        if (Module._hb_web_key(down, buffer)) e.preventDefault();
        _free(buffer);
    };
    window.addEventListener("keydown", key(1));
    window.addEventListener("keyup", key(0));
    document.addEventListener("visibilitychange", () => Module._hb_web_visible(document.hidden ? 0 : 1));
});

// Browsers start sound only after a touch, click or key: the context is made on the first one, and music
// asked for before then starts with it.
EM_JS(void, hb_audio_listen, (), {
    if (Module.hbAudioListening) return;
    Module.hbAudioListening = true;
    // token: bumped by every play and stop, so a decode that finishes late starts nothing stale.
    Module.hbMusic = {file: null, volume: 0, paused: false, source: null, gain: null, token: 0};
    Module.hbMusicStart = () => {
        const audio = Module.hbAudio, music = Module.hbMusic;
        if (!audio || !music.file || music.source) return;
        let buffer = audio.buffers.get(music.file);
        if (!buffer) {
            let bytes;
            try { bytes = FS.readFile(music.file); } catch (e) { return; }
            buffer = audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
            audio.buffers.set(music.file, buffer);
        }
        const token = ++music.token;
        buffer.then((decoded) => {
            if (token !== music.token || music.source) return;
            if (!music.gain) {
                music.gain = audio.context.createGain();
                music.gain.connect(audio.context.destination);
            }
            music.gain.gain.value = music.paused ? 0 : music.volume;
            const source = audio.context.createBufferSource();
            source.buffer = decoded;
            source.loop = true;  // a buffer loops to the sample, without a gap
            source.connect(music.gain);
            source.start();
            music.source = source;
        }, () => {});
    };
    Module.hbMusicStop = () => {
        const music = Module.hbMusic;
        ++music.token;
        if (music.source) music.source.stop();
        music.source = null;
    };
    const start = () => {
        if (!Module.hbAudio) {
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            Module.hbAudio = {context: new Context(), buffers: new Map(), voices: new Map()};
            Module.hbMusicStart();
        }
        if (Module.hbAudio.context.state === "suspended" && !document.hidden) Module.hbAudio.context.resume();
    };
    for (const name of ["pointerdown", "touchend", "keydown"]) window.addEventListener(name, start, true);
});

EM_JS(void, hb_audio_play, (const char* file, float volume, int loop, int voice), {
    const audio = Module.hbAudio;
    if (!audio) return;
    const path = UTF8ToString(file);
    let buffer = audio.buffers.get(path);
    if (!buffer) {
        let bytes;
        try { bytes = FS.readFile(path); } catch (e) { return; }
        buffer = audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
        audio.buffers.set(path, buffer);
    }
    audio.voices.set(voice, null);
    buffer.then((decoded) => {
        if (!audio.voices.has(voice)) return;  // stopped before it was decoded
        const source = audio.context.createBufferSource();
        source.buffer = decoded;
        source.loop = loop !== 0;
        const gain = audio.context.createGain();
        gain.gain.value = volume;
        source.connect(gain).connect(audio.context.destination);
        source.onended = () => audio.voices.delete(voice);
        audio.voices.set(voice, source);
        source.start();
    }, () => audio.voices.delete(voice));
});

EM_JS(void, hb_audio_stop, (int voice), {
    const audio = Module.hbAudio;
    if (!audio || !audio.voices.has(voice)) return;
    const source = audio.voices.get(voice);
    audio.voices.delete(voice);
    if (source) source.stop();
});

EM_JS(void, hb_audio_pause, (int paused), {
    const audio = Module.hbAudio;
    if (!audio) return;
    if (paused) audio.context.suspend(); else audio.context.resume();
});

EM_JS(void, hb_music_play, (const char* file), {
    Module.hbMusicStop();
    Module.hbMusic.file = UTF8ToString(file);
    Module.hbMusicStart();
});

EM_JS(void, hb_music_stop, (), {
    Module.hbMusicStop();
    Module.hbMusic.file = null;
});

// Paused is silent: the hidden page's context is suspended anyway, and a buffer cannot hold its place.
EM_JS(void, hb_music_gain, (float volume, int paused), {
    const music = Module.hbMusic;
    music.volume = volume;
    music.paused = paused !== 0;
    if (music.gain) music.gain.gain.value = music.paused ? 0 : volume;
});

EM_JS(int, hb_can_vibrate, (), {
    return navigator.vibrate ? 1 : 0;
});

EM_JS(void, hb_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

// A page packed with the game (the privacy policy), shown as text in a new tab.
EM_JS(int, hb_open_file_tab, (const char* file), {
    let bytes;
    try { bytes = FS.readFile(UTF8ToString(file)); } catch (e) { return 0; }
    const url = URL.createObjectURL(new Blob([bytes], {type: "text/plain;charset=utf-8"}));
    window.open(url, "_blank", "noopener,noreferrer");
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return 1;
});

// A new tab with no way back into this page.
EM_JS(int, hb_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");  // null by design with noopener
    return 1;
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void hb_web_pointer(int phase, float x, float y, int kind);
EMSCRIPTEN_KEEPALIVE int hb_web_key(int down, const char* code);
EMSCRIPTEN_KEEPALIVE void hb_web_visible(int visible);
}

Key KeyFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Key(int(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return Key(int(Key::Alpha0) + (code[5] - '0'));
    if (code.size() >= 2 && code[0] == 'F' &&
        code.find_first_not_of("0123456789", 1) == std::string_view::npos) {
        const int n = std::atoi(std::string(code.substr(1)).c_str());
        if (n >= 1 && n <= 12) return Key(int(Key::F1) + n - 1);
    }
    static const std::pair<std::string_view, Key> named[] = {{"Space", Key::Space},
                                                             {"Enter", Key::Return},
                                                             {"NumpadEnter", Key::Return},
                                                             {"Escape", Key::Escape},
                                                             {"Backspace", Key::Backspace},
                                                             {"Tab", Key::Tab},
                                                             {"ArrowLeft", Key::LeftArrow},
                                                             {"ArrowRight", Key::RightArrow},
                                                             {"ArrowUp", Key::UpArrow},
                                                             {"ArrowDown", Key::DownArrow},
                                                             {"ShiftLeft", Key::LeftShift},
                                                             {"ShiftRight", Key::RightShift},
                                                             {"ControlLeft", Key::LeftControl},
                                                             {"ControlRight", Key::RightControl},
                                                             {"Backquote", Key::BackQuote}};
    for (auto [name, key] : named)
        if (code == name) return key;
    return Key::None;
}

namespace {

// The shared renderer and its sources, made once the page's WebGL 2 context is current.
struct Drawing {
    explicit Drawing(const std::filesystem::path& assets)
        : target(4), fonts(assets / "fonts"), images(assets / "icons"), renderer(fonts, images) {}

    gl::FrameTarget target;
    StbFonts fonts;
    PngImages images;
    gl::FrameRenderer renderer;
};

class WebBackend final : public Backend {
  public:
    explicit WebBackend(const PageSettings& settings) : _settings(settings) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        // The frame target multisamples and keeps depth itself; the canvas only receives the finished frame.
        attributes.alpha = false;
        attributes.depth = false;
        attributes.antialias = false;
        attributes.preserveDrawingBuffer = false;
        _context = emscripten_webgl_create_context(_settings.canvas.c_str(), &attributes);
        if (_context <= 0) throw std::runtime_error("this browser has no WebGL 2");
        emscripten_webgl_make_context_current(_context);
        _drawing = std::make_unique<Drawing>(_settings.assets);
        UpdateSize();
        hb_web_listen(_settings.canvas.c_str());
        hb_audio_listen();
        // UrlOpener has checked what it hands over: a web address, or a file of the game's (packed).
        UrlOpener::SetSpawner([](const std::vector<std::string>& argv) {
            if (argv.empty()) return false;
            const std::string& target = argv.back();
            return (target.rfind('/', 0) == 0 ? hb_open_file_tab(target.c_str())
                                              : hb_open_tab(target.c_str())) != 0;
        });
    }

    ~WebBackend() override {
        UrlOpener::SetSpawner({});
        _drawing.reset();
        emscripten_webgl_destroy_context(_context);
        g_pending.clear();
    }

    void PollEvents(std::vector<PlatformEvent>& events) override {
        if (UpdateSize()) {
            PlatformEvent e;
            e.type = PlatformEvent::Type::Resize;
            e.screen = _screen;
            events.push_back(e);
        }
        for (auto& e : g_pending) {
            if (e.type == PlatformEvent::Type::PointerMove || e.type == PlatformEvent::Type::PointerDown ||
                e.type == PlatformEvent::Type::PointerUp)
                e.position.y = float(_screen.height) - e.position.y;
            if (e.type == PlatformEvent::Type::FocusLost) hb_audio_pause(1);
            if (e.type == PlatformEvent::Type::FocusGained) hb_audio_pause(0);
        }
        events.insert(events.end(), g_pending.begin(), g_pending.end());
        g_pending.clear();
    }

    // The browser paces frames with the display and calls the engine's step when one is due.
    double FrameTime() override {
        const double now = emscripten_get_now() / 1000.0;
        const double delta = _last < 0 ? 0.0 : now - _last;
        _last = now;
        _now = now;
        return delta;
    }

    ScreenMetrics Screen() const override { return _screen; }

    // The kept frame is copied to the canvas every frame: the browser clears the canvas after showing it,
    // while the frame target keeps what did not change.
    void Draw(const Frame& frame) override {
        emscripten_webgl_make_context_current(_context);
        gl::FrameTarget& target = _drawing->target;
        target.Bind(_screen.width, _screen.height);
        _drawing->renderer.Draw(target, frame.scene, frame.camera, frame.canvas, false);
        target.EndFrame();
        target.Show(_screen.width, _screen.height);
    }

    const TextMeasurer* Measurer() const override {
        return _drawing->fonts.Available() ? &_drawing->fonts : nullptr;
    }

    // A sprite for every icon picture the store does not have yet, sized in the icon's own units.
    void AddResources(ResourceStore& store) override {
        for (const std::string& name : _drawing->images.Names()) {
            Float2 size;
            if (store.FindSprite(name) || !_drawing->images.Size(name, size)) continue;
            Sprite sprite;
            sprite.name = name;
            sprite.texture = name;
            sprite.rect = Rect{0.0f, 0.0f, size.x, size.y};
            store.AddSprite(std::move(sprite));
        }
    }

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override {
        const VoiceId id = _nextVoice++;
        hb_audio_play(FileOf(clip).c_str(), volume, loop ? 1 : 0, int(id));
        std::erase_if(_voices, [this](const Voice& v) { return v.end >= 0 && v.end <= _now; });
        _voices.push_back({id, loop ? -1.0 : _now + double(clip.length)});
        return id;
    }

    void Stop(VoiceId voice) override {
        hb_audio_stop(int(voice));
        std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
    }

    bool IsPlaying(VoiceId voice) const override {
        return std::any_of(_voices.begin(), _voices.end(),
                           [&](const Voice& v) { return v.id == voice && (v.end < 0 || v.end > _now); });
    }

    void PlayMusic(const AudioClip& track) override { hb_music_play(FileOf(track).c_str()); }
    void StopMusic() override { hb_music_stop(); }
    void SetMusicVolume(float volume) override {
        _musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
        hb_music_gain(_musicVolume, _musicPaused ? 1 : 0);
    }
    void PauseMusic(bool paused) override {
        _musicPaused = paused;
        hb_music_gain(_musicVolume, _musicPaused ? 1 : 0);
    }

    // Phones whose browser vibrates; desktops and some phones' browsers do not.
    bool CanRumble() const override { return hb_can_vibrate() != 0; }

    void Rumble(float intensity, float seconds) override {
        if (intensity > 0.0f && seconds > 0.0f)
            hb_vibrate(int(std::lround(std::min(seconds, 5.0f) * 1000.0f)));
    }

  private:
    struct Voice {
        VoiceId id = 0;
        double end = 0.0;  // < 0: until stopped
    };

    std::string FileOf(const AudioClip& clip) const {
        return clip.path.empty() ? (_settings.assets / "sounds" / (clip.name + ".wav")).string() : clip.path;
    }

    // Sizes the canvas's pixels to its CSS box times the device pixel ratio, so phones draw crisp; true when
    // the size changed.
    bool UpdateSize() {
        double cssWidth = 0.0, cssHeight = 0.0;
        emscripten_get_element_css_size(_settings.canvas.c_str(), &cssWidth, &cssHeight);
        const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
        const int width = std::max(1, int(std::lround(cssWidth * ratio)));
        const int height = std::max(1, int(std::lround(cssHeight * ratio)));
        // CSS pixels are 1/96 inch.
        const float dpi = float(96.0 * ratio);
        if (width == _screen.width && height == _screen.height && dpi == _screen.dpi) return false;
        emscripten_set_canvas_element_size(_settings.canvas.c_str(), width, height);
        _screen.width = width;
        _screen.height = height;
        _screen.dpi = dpi;
        return true;
    }

    PageSettings _settings;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    std::unique_ptr<Drawing> _drawing;
    ScreenMetrics _screen{0, 0, 0.0f};
    double _last = -1.0;
    double _now = 0.0;
    std::vector<Voice> _voices;
    VoiceId _nextVoice = 1;
    float _musicVolume = 0.0f;
    bool _musicPaused = false;
};

}  // namespace

std::unique_ptr<Backend> CreateBackend(const PageSettings& settings) {
    return std::make_unique<WebBackend>(settings);
}

}  // namespace engine::web

extern "C" {

void hb_web_pointer(int phase, float x, float y, int kind) {
    using engine::PlatformEvent;
    PlatformEvent e;
    e.type = phase == engine::web::kDown ? PlatformEvent::Type::PointerDown
             : phase == engine::web::kUp ? PlatformEvent::Type::PointerUp
                                         : PlatformEvent::Type::PointerMove;
    e.position = engine::Float2(x, y);  // flipped to the engine's bottom-left origin when polled
    e.button = 0;
    e.pointer = kind == 1   ? engine::PointerKind::Mouse
                : kind == 2 ? engine::PointerKind::Pen
                            : engine::PointerKind::Touch;
    engine::web::g_pending.push_back(e);
}

int hb_web_key(int down, const char* code) {
    const engine::Key key = engine::web::KeyFromCode(code);
    if (key == engine::Key::None) return 0;
    engine::PlatformEvent e;
    e.type = down ? engine::PlatformEvent::Type::KeyDown : engine::PlatformEvent::Type::KeyUp;
    e.key = key;
    engine::web::g_pending.push_back(e);
    // These would scroll the page or move the focus; every other key keeps its browser meaning too.
    using engine::Key;
    return key == Key::Space || key == Key::Tab || key == Key::Backspace ||
           (key >= Key::LeftArrow && key <= Key::DownArrow);
}

void hb_web_visible(int visible) {
    engine::PlatformEvent e;
    e.type = visible ? engine::PlatformEvent::Type::FocusGained : engine::PlatformEvent::Type::FocusLost;
    engine::web::g_pending.push_back(e);
}
}
