/*
 * Drives the audio device in two ways. AudioSource keeps the id of the voice it last started, with
 * 0 meaning none, and stops it when disabled or destroyed. MusicPlayer only records requests in
 * its setters, apart from stopping a replaced track, and Tick then starts, pauses and fades the
 * music to match.
 */
#include "engine/Audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

AudioDevice& AudioSource::Device() const {
    return GetGameObject()->GetScene().GetEngine().GetAudioDevice();
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioDevice& device = Device();
    // The old voice must stop before its id is overwritten, or nothing here could stop it later.
    if (_voice) device.Stop(_voice);
    _voice = device.Play(*clip, volume, loop);
}

void AudioSource::Stop() {
    if (!_voice || !GetGameObject()) return;
    Device().Stop(_voice);
    // Clearing the id makes a repeated Stop, such as OnDestroy after OnDisable, do nothing.
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    return _voice && GetGameObject() && Device().IsPlaying(_voice);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void MusicPlayer::SetTrack(AudioClipPtr track) {
    // Compares pointers, so another clip object with the same name counts as a new track and
    // restarts.
    if (track == _track) return;
    _track = std::move(track);
    if (_started) _device.StopMusic();
    _started = _paused = false;
}

void MusicPlayer::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void MusicPlayer::Tick(double seconds, bool focused, bool paused) {
    if (!_track || !_enabled) {
        if (_started) _device.StopMusic();
        _started = _paused = false;
        _gain = 0.0f;
        return;
    }
    if (!_started) {
        _device.PlayMusic(*_track);
        _device.SetMusicVolume(0.0f);
        _sentGain = _gain = 0.0f;
        _started = true;
        _paused = false;
    }
    if (!focused) {
        if (!_paused) _device.PauseMusic(true);
        _paused = true;
        // The fade restarts from zero on return. The device gets that low volume before it is
        // unpaused below, so the track does not resume at its old level.
        _gain = 0.0f;
        return;
    }
    const float target = _volume * (paused || _held ? HeldGain : 1.0f);
    // A long frame (the first after the window comes back) must not skip the fade.
    const float step = float(std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, 0.05)) / FadeSeconds;
    // The min and max stop the step from overshooting the target. With volume 0.6 and the game
    // paused, the target is 0.18, and a 0.03 s frame moves the gain from 0.6 to 0.55.
    _gain = _gain < target ? std::min(target, _gain + step) : std::max(target, _gain - step);
    if (_gain != _sentGain) _device.SetMusicVolume(_gain);
    _sentGain = _gain;
    if (_paused) _device.PauseMusic(false);
    _paused = false;
}

}  // namespace engine
