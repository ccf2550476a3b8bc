#pragma once
// Sound through SDL2_mixer: clips by name from assets/sounds/<name>.wav, one mixer channel per voice, and
// the music streamed from its file on the mixer's music voice.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/AudioDevice.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

// Plays clips on mixer channels. Without an audio device it stays silent: every call still succeeds, no
// voice ever plays, and the reason is told once on stderr.
class SdlAudio {
  public:
    explicit SdlAudio(std::vector<std::filesystem::path> soundFolders, bool openDevice = true);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool HasDevice() const { return _open; }
    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    // Holds every channel while the game is paused (focus lost) and lets them go on after; the music
    // has its own pause.
    void SetPaused(bool paused);

    // Loops the track until stopped; a missing or unreadable file is told once and stays silent.
    void PlayMusic(const AudioClip& track);
    void StopMusic();
    void SetMusicVolume(float volume);
    void PauseMusic(bool paused);

  private:
    // The clip's file, or empty when none is found.
    std::filesystem::path FileOf(const AudioClip& clip) const;
    Mix_Chunk* Load(const AudioClip& clip);
    int ChannelOf(VoiceId voice) const;

    std::vector<std::filesystem::path> _folders;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // null: known to be missing
    Mix_Music* _music = nullptr;
    std::string _musicName;
    bool _musicLoaded = false;           // _music is _musicName's (null: missing)
    std::vector<VoiceId> _channelVoice;  // voice playing on each channel
    VoiceId _nextVoice = 1;
    bool _open = false;
    bool _audioStarted = false;
    bool _paused = false;
};

}  // namespace engine::sdl
