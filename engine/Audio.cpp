#include "engine/Audio.hpp"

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
    if (_voice) device.Stop(_voice);
    _voice = device.Play(*clip, volume, loop);
}

void AudioSource::Stop() {
    if (!_voice || !GetGameObject()) return;
    Device().Stop(_voice);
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

}  // namespace engine
