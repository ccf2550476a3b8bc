#include "engine/headless/HeadlessBackend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Audio.hpp"

namespace engine {

HeadlessBackend::HeadlessBackend() {
    _pending.reserve(32);
    _releaseNext.reserve(8);
    _releaseLater.reserve(8);
}

void HeadlessBackend::SetFrameDelta(double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds)) _frameDelta = seconds;
}

void HeadlessBackend::SetPointer(float x, float y, bool down) {
    PlatformEvent move;
    move.type = PlatformEvent::Type::PointerMove;
    move.position = Vec2(x, y);
    _pending.push_back(move);
    if (down != _pointerDown) {
        PlatformEvent press = move;
        press.type = down ? PlatformEvent::Type::PointerDown : PlatformEvent::Type::PointerUp;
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
    PlatformEvent e;
    e.type = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
    e.key = key;
    _pending.push_back(e);
}

void HeadlessBackend::SetScreen(int width, int height, float dpi) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::Resize;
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
    _played.clear();
    _stopped.clear();
    _rumbles.clear();
    _drawCount = 0;
}

void HeadlessBackend::PollEvents(std::vector<PlatformEvent>& events) {
    for (Key key : _releaseNext) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::KeyUp;
        e.key = key;
        events.push_back(e);
    }
    _releaseNext.clear();
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
    _releaseNext.swap(_releaseLater);
}

double HeadlessBackend::FrameTime() {
    _realTime += _frameDelta;
    return _frameDelta;
}

void HeadlessBackend::Draw(const Frame& frame) {
    ++_drawCount;
    _lastCamera = frame.camera;
}

VoiceId HeadlessBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // Forget voices that ran out, so long runs keep the list short.
    std::erase_if(_voices, [&](const Voice& v) { return v.endTime >= 0.0 && _realTime >= v.endTime; });
    const VoiceId id = _nextVoice++;
    _played.push_back(AudioRecord{clip.name, volume, loop, _realTime, id});
    const double end = loop || clip.length <= 0.0f ? -1.0 : _realTime + clip.length;
    _voices.push_back(Voice{id, end});
    return id;
}

void HeadlessBackend::Stop(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    const bool playing = it->endTime < 0.0 || _realTime < it->endTime;
    _voices.erase(it);
    if (playing) _stopped.push_back(voice);  // a voice that ran out was not stopped
}

bool HeadlessBackend::IsPlaying(VoiceId voice) const {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    return it != _voices.end() && (it->endTime < 0.0 || _realTime < it->endTime);
}

void HeadlessBackend::Rumble(float intensity, float seconds) {
    _rumbles.push_back(RumbleRecord{intensity, seconds, _realTime});
}

}  // namespace engine
