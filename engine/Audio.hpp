#pragma once
// Sound: clips by name and the AudioSource component that plays them through the backend.

#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/platform/AudioDevice.hpp"

namespace engine {

// A sound asset. length 0: unknown (the headless backend then plays it until stopped).
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    std::string path;     // file for real backends; empty: look up by name
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays one clip at a time on its object.
class AudioSource final : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr clip) : clip(std::move(clip)) {}
    AudioSource(const AudioSource& other)
        : Component(other),
          clip(other.clip),
          volume(other.volume),
          loop(other.loop),
          playOnAwake(other.playOnAwake) {}

    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // play whenever the source becomes active

    // Restarts the clip; nothing without a clip or while inactive.
    void Play();
    void Stop();
    bool IsPlaying() const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioSource>(*this); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioDevice& Device() const;
    VoiceId _voice = 0;
};

}  // namespace engine
