#pragma once
// Sound: clips by name, the AudioSource component that plays them through the backend, and the
// MusicPlayer behind the background track.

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

// The background track: one clip looping on the device's music voice. It fades down while the game is
// paused or held (the pause menu) and stops where it is while the window is away, fading in again after.
// The engine ticks it every frame, paused or not; nothing in a game reads it, so it changes no game.
class MusicPlayer {
  public:
    // Share of the volume left while the game is paused.
    static constexpr float HeldGain = 0.3f;
    // Seconds a fade over the whole volume takes.
    static constexpr float FadeSeconds = 0.6f;

    explicit MusicPlayer(AudioDevice& device) : _device(device) {}
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The track to loop; null: none. The same track again goes on undisturbed.
    void SetTrack(AudioClipPtr track);
    // The player's music switch: off stops the track, on starts it from the beginning.
    void SetEnabled(bool on) { _enabled = on; }
    bool Enabled() const { return _enabled; }
    // The game's own pause (a menu); the engine's pause counts too.
    void SetHeld(bool held) { _held = held; }
    // Full volume, 0..1; anything else reads as the nearest of them, not a number as 0.
    void SetVolume(float volume);
    float Volume() const { return _volume; }

    // Whether the track is on the device and running, and at what volume.
    bool Playing() const { return _started && !_paused; }
    float Gain() const { return _gain; }

    // Called by the engine with the frame's real length.
    void Tick(double seconds, bool focused, bool paused);

  private:
    AudioDevice& _device;
    AudioClipPtr _track;
    float _volume = 0.6f;
    float _gain = 0.0f;
    float _sentGain = -1.0f;  // last volume the device was given
    bool _enabled = true;
    bool _held = false;
    bool _started = false;
    bool _paused = false;
};

}  // namespace engine
