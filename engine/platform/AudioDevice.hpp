#pragma once
// Where sounds and the music play.

#include <cstdint>

namespace engine {

struct AudioClip;

using VoiceId = std::uint32_t;  // 0 = no voice

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // One looping track beside the clips, on a volume of its own (0..1); a new one replaces the last.
    virtual void PlayMusic(const AudioClip& track) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // Holds the track where it is, or lets it go on from there.
    virtual void PauseMusic(bool paused) = 0;
};

}  // namespace engine
