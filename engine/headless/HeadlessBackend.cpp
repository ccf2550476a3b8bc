#include "engine/headless/HeadlessBackend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Audio.hpp"

namespace engine {

namespace {

// Drops the older half once a list holds twice what is kept, so appending stays cheap on average.
template <class T>
std::size_t Trim(std::vector<T>& records) {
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
}

void HeadlessBackend::SetFrameDelta(double seconds) {
    // A window's first frame lasts 0 seconds, so replays of one accept that too.
    if (seconds >= 0.0 && std::isfinite(seconds)) _frameDelta = seconds;
}

void HeadlessBackend::SetPointer(float x, float y, bool down) {
    BackendEvent move;
    move.type = BackendEvent::Type::PointerMove;
    move.position = Vec2(x, y);
    _pending.push_back(move);
    if (down != _pointerDown) {
        BackendEvent press = move;
        press.type = down ? BackendEvent::Type::PointerDown : BackendEvent::Type::PointerUp;
        press.button = 0;
        _pending.push_back(press);
        _pointerDown = down;
    }
}

void HeadlessBackend::PressKey(Key key) {
    SetKey(key, true);
    _releaseLater.push_back(key);
}

void HeadlessBackend::SetKey(Key key, bool down) {
    BackendEvent e;
    e.type = down ? BackendEvent::Type::KeyDown : BackendEvent::Type::KeyUp;
    e.key = key;
    _pending.push_back(e);
}

void HeadlessBackend::SetScreen(int width, int height, float dpi) {
    BackendEvent e;
    e.type = BackendEvent::Type::Resize;
    e.screen = ScreenMetrics{std::max(width, 1), std::max(height, 1), std::max(dpi, 0.0f)};
    _screen = e.screen;
    _pending.push_back(e);
}

void HeadlessBackend::SetFocus(bool focused) {
    BackendEvent e;
    e.type = focused ? BackendEvent::Type::FocusGained : BackendEvent::Type::FocusLost;
    _pending.push_back(e);
}

void HeadlessBackend::RequestQuit() {
    BackendEvent e;
    e.type = BackendEvent::Type::Quit;
    _pending.push_back(e);
}

void HeadlessBackend::ClearRecords() {
    _playedDropped += _played.size();
    _played.clear();
    _stopped.clear();
    _openedUrls.clear();
    _rumbles.clear();
    _drawCount = 0;
}

void HeadlessBackend::PollEvents(std::vector<BackendEvent>& events) {
    for (Key key : _releaseNext) {
        BackendEvent e;
        e.type = BackendEvent::Type::KeyUp;
        e.key = key;
        events.push_back(e);
    }
    _releaseNext.clear();
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
    _releaseNext.swap(_releaseLater);
}

double HeadlessBackend::BeginFrame(int /*targetFrameRate*/) {
    _realTime += _frameDelta;
    return _frameDelta;
}

void HeadlessBackend::Draw(const Scene& /*scene*/, const Camera* camera) {
    ++_drawCount;
    _lastCamera = camera;
}

VoiceId HeadlessBackend::PlayAudio(const AudioClip& clip, float volume, bool loop) {
    // Forget voices that ran out, so long runs keep the list short.
    std::erase_if(_voices, [&](const Voice& v) { return v.endTime >= 0.0 && _realTime >= v.endTime; });
    const VoiceId id = _nextVoice++;
    _playedDropped += Trim(_played);
    _played.push_back(AudioRecord{clip.name, volume, loop, _realTime, id});
    const double end = loop || clip.length <= 0.0f ? -1.0 : _realTime + clip.length;
    _voices.push_back(Voice{id, end});
    return id;
}

void HeadlessBackend::StopAudio(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    const bool playing = it->endTime < 0.0 || _realTime < it->endTime;
    _voices.erase(it);
    if (!playing) return;  // a voice that ran out was not stopped
    Trim(_stopped);
    _stopped.push_back(voice);
}

bool HeadlessBackend::IsAudioPlaying(VoiceId voice) const {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    return it != _voices.end() && (it->endTime < 0.0 || _realTime < it->endTime);
}

void HeadlessBackend::Rumble(float intensity, float seconds) {
    Trim(_rumbles);
    _rumbles.push_back(RumbleRecord{intensity, seconds, _realTime});
}

void HeadlessBackend::OpenUrl(std::string url) {
    Trim(_openedUrls);
    _openedUrls.push_back(std::move(url));
}

}  // namespace engine
