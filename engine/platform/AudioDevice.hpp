#pragma once
// Where sounds play.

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
};

}  // namespace engine
