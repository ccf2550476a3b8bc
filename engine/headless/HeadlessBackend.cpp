/*
 * Runs the engine's platform side without a window or a sound device: input is scripted, time is
 * simulated and output is written down. The Set, Press and Request calls queue events that the
 * next PollEvents hands over in order. FrameTime advances the clock that stamps sounds and rumbles
 * and decides when a voice has ended. Sounds, stops, rumbles and opened addresses go into lists
 * that Trim keeps bounded.
 */
#include "engine/headless/HeadlessBackend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Audio.hpp"
#include "engine/UrlOpener.hpp"

namespace engine {

namespace {

// Drops the older half once a list holds twice what is kept, so appending stays cheap on average.
template <class T>
std::size_t Trim(std::vector<T>& records) {
    // Callers trim before they append, so a list never exceeds twice KeptRecords, which is what
    // the constructor reserves for some of them. The returned count lets a caller keep a running
    // total.
    if (records.size() < 2 * HeadlessBackend::KeptRecords) return 0;
    const std::size_t dropped = records.size() - HeadlessBackend::KeptRecords;
    records.erase(records.begin(), records.begin() + std::ptrdiff_t(dropped));
    return dropped;
}

}  // namespace

HeadlessBackend::HeadlessBackend() {
    _pending.reserve(32);
    _releaseNext.reserve(8);
    _releaseLater.reserve(8);
    _voices.reserve(64);
    // All they keep, made before play: a long run's pulses and sounds, its first included, allocate nothing.
    _rumbles.reserve(2 * KeptRecords);
    _played.reserve(2 * KeptRecords);
    _stopped.reserve(2 * KeptRecords);
    // Sized once, since KeepClipName returns views into these strings and resizing the vector
    // later could move them.
    _clipNameSlots.resize(ClipNameSlots);
    for (std::string& slot : _clipNameSlots)
        slot.reserve(48);
}

// A negative, infinite or NaN value is ignored and the previous delta stays in force.
void HeadlessBackend::SetFrameDelta(double seconds) {
    // A window's first frame lasts 0 seconds, so replays of one accept that too.
    if (seconds >= 0.0 && std::isfinite(seconds)) _frameDelta = seconds;
}

// The move goes first, so a press or release happens at the new position. Repeating the same
// `down` queues only moves, which makes a drag.
void HeadlessBackend::SetPointer(float x, float y, bool down, PointerKind kind) {
    PlatformEvent move;
    move.type = PlatformEvent::Type::PointerMove;
    move.position = Float2(x, y);
    move.pointer = kind;
    _pending.push_back(move);
    if (down != _pointerDown) {
        PlatformEvent press = move;
        press.type = down ? PlatformEvent::Type::PointerDown : PlatformEvent::Type::PointerUp;
        press.button = 0;
        _pending.push_back(press);
        _pointerDown = down;
    }
}

// The key goes down in the next PollEvents and up in the one after, so it is held for one whole
// frame between polls.
void HeadlessBackend::PressKey(Key key) {
    SetKey(key, true);
    _releaseLater.push_back(key);
}

void HeadlessBackend::SetKey(Key key, bool down) {
    PlatformEvent e;
    e.type = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
    e.key = key;
    _pending.push_back(e);
}

void HeadlessBackend::SetScreen(int width, int height, float dpi) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::Resize;
    // Sizes are raised to at least one pixel, so 0 x 0 becomes 1 x 1. _screen changes at once,
    // while the event waits for the next poll.
    e.screen = ScreenMetrics{std::max(width, 1), std::max(height, 1), std::max(dpi, 0.0f)};
    _screen = e.screen;
    _pending.push_back(e);
}

void HeadlessBackend::SetFocus(bool focused) {
    PlatformEvent e;
    e.type = focused ? PlatformEvent::Type::FocusGained : PlatformEvent::Type::FocusLost;
    _pending.push_back(e);
}

void HeadlessBackend::RequestQuit() {
    PlatformEvent e;
    e.type = PlatformEvent::Type::Quit;
    _pending.push_back(e);
}

void HeadlessBackend::ClearRecords() {
    // Cleared sounds count as dropped, so _playedDropped plus the list's size remains the total
    // ever played. Voices and music are left alone and go on playing.
    _playedDropped += _played.size();
    _played.clear();
    _stopped.clear();
    _openedUrls.clear();
    _rumbles.clear();
    _drawCount = 0;
}

void HeadlessBackend::PollEvents(std::vector<PlatformEvent>& events) {
    // Releases due now come before the new events, so a key pressed again since the last poll goes
    // up before it goes down.
    for (Key key : _releaseNext) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::KeyUp;
        e.key = key;
        events.push_back(e);
    }
    _releaseNext.clear();
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
    // Keys pressed before this poll become due at the next one. _releaseNext was just emptied, so
    // the swap also leaves _releaseLater empty for new presses.
    _releaseNext.swap(_releaseLater);
}

// Each call moves the clock, so calling it twice in a frame would make voices end early.
double HeadlessBackend::FrameTime() {
    _realTime += _frameDelta;
    return _frameDelta;
}

void HeadlessBackend::Draw(const Frame& frame) {
    ++_drawCount;
    _lastCamera = frame.camera;
}

// Returns a view of a string owned here rather than of the caller's name. The preallocated slots
// are filled first, and further distinct names go to _clipNames; a name already kept is found
// again, so repeats add nothing.
std::string_view HeadlessBackend::KeepClipName(std::string_view name) {
    for (std::size_t i = 0; i < _clipNamesKept; ++i)
        if (_clipNameSlots[i] == name) return _clipNameSlots[i];
    if (_clipNamesKept < _clipNameSlots.size()) {
        std::string& slot = _clipNameSlots[_clipNamesKept++];
        slot.assign(name);
        return slot;
    }
    auto kept = _clipNames.find(name);
    if (kept == _clipNames.end()) kept = _clipNames.emplace(name).first;
    return *kept;
}

VoiceId HeadlessBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // Forget voices that ran out, so long runs keep the list short.
    std::erase_if(_voices, [&](const Voice& v) { return v.endTime >= 0.0 && _realTime >= v.endTime; });
    const VoiceId id = _nextVoice++;
    _playedDropped += Trim(_played);
    _played.push_back(AudioRecord{KeepClipName(clip.name), volume, loop, _realTime, id});
    // An end of -1 means no known end: a loop, or a clip without a length, plays until stopped. A
    // clip of 1.5 seconds started at 2.0 ends at 3.5.
    const double end = loop || clip.length <= 0.0f ? -1.0 : _realTime + clip.length;
    _voices.push_back(Voice{id, end});
    return id;
}

// Unknown ids are ignored, and only a voice still sounding is recorded as stopped.
void HeadlessBackend::Stop(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    const bool playing = it->endTime < 0.0 || _realTime < it->endTime;
    _voices.erase(it);
    if (!playing) return;  // a voice that ran out was not stopped
    Trim(_stopped);
    _stopped.push_back(voice);
}

bool HeadlessBackend::IsPlaying(VoiceId voice) const {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    // The time is checked here too, because ended voices stay listed until the next Play. The end
    // itself is excluded: a voice ending at 3.5 is silent at 3.5.
    return it != _voices.end() && (it->endTime < 0.0 || _realTime < it->endTime);
}

void HeadlessBackend::PlayMusic(const AudioClip& track) {
    _music.track = track.name;
    _music.paused = false;
    // Starting the same track again counts as another start, and StopMusic keeps the count.
    ++_music.starts;
}

void HeadlessBackend::StopMusic() {
    _music.track.clear();
    _music.paused = false;
}

void HeadlessBackend::Rumble(float intensity, float seconds) {
    Trim(_rumbles);
    _rumbles.push_back(RumbleRecord{intensity, seconds, _realTime});
}

bool HeadlessBackend::OpenUrl(std::string_view url) {
    // A refused address returns false and leaves no record; an allowed one is only noted, not
    // opened.
    if (!UrlOpener::IsAllowed(url)) return false;
    Trim(_openedUrls);
    _openedUrls.emplace_back(url);
    return true;
}

bool HeadlessBackend::OpenFile(const std::filesystem::path& file) {
    if (!UrlOpener::IsAllowedFile(file)) return false;
    Trim(_openedUrls);
    // Files share the list with addresses, in the order they were requested.
    _openedUrls.push_back(file.string());
    return true;
}

}  // namespace engine
