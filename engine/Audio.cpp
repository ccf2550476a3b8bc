#include "engine/Audio.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

Backend& AudioSource::GetBackendOf() const {
    return GetGameObject()->GetScene().GetEngine().GetBackend();
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    Backend& backend = GetBackendOf();
    if (_voice) backend.StopAudio(_voice);
    _voice = backend.PlayAudio(*clip, volume, loop);
}

void AudioSource::Stop() {
    if (!_voice || !GetGameObject()) return;
    GetBackendOf().StopAudio(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    return _voice && GetGameObject() && GetBackendOf().IsAudioPlaying(_voice);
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

}  // namespace engine
