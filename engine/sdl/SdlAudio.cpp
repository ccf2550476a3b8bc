/*
 * Plays short sounds on mixer channels and one streamed music track. Play finds a clip's file,
 * loads it once, starts it on a free channel and records the voice id for that channel; Stop and
 * IsPlaying look the id up there again. The device is opened in the constructor, and without it
 * the calls do nothing but hand out ids.
 */
#include "engine/sdl/SdlAudio.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Audio.hpp"

namespace engine::sdl {

namespace {

// The number of sounds that can play at once; one more is dropped.
constexpr int kChannels = 32;

extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints a page of its own errors when there is no sound card; a missing device is said in one line.
void SilenceAlsa() {
    // Opened at run time, so a system without this library just skips the step.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto* set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsa);
    // Left open: SDL loads the same library and the handler must stay in place.
}

}  // namespace

SdlAudio::SdlAudio(std::vector<std::filesystem::path> soundFolders, bool openDevice)
    : _folders(std::move(soundFolders)) {
    if (!openDevice) return;
    // Has to come before SDL starts its audio, which is when ALSA would print.
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "hueblocks: no audio device (%s); playing silently\n", SDL_GetError());
        return;
    }
    // Kept apart from _open: if the mixer then fails to open, the destructor still has to shut
    // down SDL's audio.
    _audioStarted = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "hueblocks: no audio device (%s); playing silently\n", Mix_GetError());
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
    _channelVoice.assign(kChannels, 0);
}

SdlAudio::~SdlAudio() {
    if (_open) {
        // Playback ends first, then the sounds are freed, and the mixer closes last.
        StopMusic();
        if (_music) Mix_FreeMusic(_music);
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// An explicit path is returned unchecked. A name must be a plain file name, and the first folder
// holding it wins.
std::filesystem::path SdlAudio::FileOf(const AudioClip& clip) const {
    if (!clip.path.empty()) return clip.path;
    if (clip.name.find('/') != std::string::npos || clip.name.empty() || clip.name == "..") return {};
    for (const auto& folder : _folders) {
        std::error_code ec;
        auto file = folder / (clip.name + ".wav");
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

Mix_Chunk* SdlAudio::Load(const AudioClip& clip) {
    auto it = _chunks.find(clip.name);
    if (it != _chunks.end()) return it->second;
    const std::filesystem::path file = FileOf(clip);
    Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    if (!chunk) std::fprintf(stderr, "hueblocks: no sound \"%s\"; it stays silent\n", clip.name.c_str());
    // A failed load is stored as null too, so the file is not tried again and the message comes
    // once.
    _chunks.emplace(clip.name, chunk);
    return chunk;
}

VoiceId SdlAudio::Play(const AudioClip& clip, float volume, bool loop) {
    const VoiceId id = _nextVoice++;
    if (!_open) return id;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return id;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= int(_channelVoice.size())) return id;  // every channel busy: drop it
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // The channel is known only once it plays. A volume of 0.5 gives 64 of the mixer's 128; NaN or
    // infinity gives 0.
    Mix_Volume(channel, int(std::lround(v * MIX_MAX_VOLUME)));
    // Replaces the id of a finished voice, which from now on is not found.
    _channelVoice[std::size_t(channel)] = id;
    // An earlier pause held only the channels playing then, so a new one is held here.
    if (_paused) Mix_Pause(channel);
    return id;
}

int SdlAudio::ChannelOf(VoiceId voice) const {
    // Unused channels hold 0, so 0 must not match them.
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < _channelVoice.size(); ++i)
        if (_channelVoice[i] == voice) return int(i);
    return -1;
}

void SdlAudio::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelVoice[std::size_t(channel)] = 0;
}

// A sound that ends by itself leaves its id behind, so the mixer is asked too. A paused voice
// still counts as playing.
bool SdlAudio::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::PlayMusic(const AudioClip& track) {
    if (!_open) return;
    // The same track again skips loading and starts from the beginning.
    if (!_musicLoaded || track.name != _musicName) {
        StopMusic();
        if (_music) Mix_FreeMusic(_music);
        _musicName = track.name;
        _musicLoaded = true;
        const std::filesystem::path file = FileOf(track);
        // Streamed from the file, so a long track costs little memory; the mixer loops it without a gap.
        _music = file.empty() ? nullptr : Mix_LoadMUS(file.c_str());
        if (!_music)
            std::fprintf(stderr, "hueblocks: no music \"%s\"; it stays silent\n", track.name.c_str());
    }
    if (_music) Mix_PlayMusic(_music, -1);
}

void SdlAudio::StopMusic() {
    // _music is set only with an open device, so no other check is needed.
    if (_music) Mix_HaltMusic();
}

void SdlAudio::SetMusicVolume(float volume) {
    if (!_open) return;
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Mix_VolumeMusic(int(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudio::PauseMusic(bool paused) {
    if (!_music) return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void SdlAudio::SetPaused(bool paused) {
    if (!_open || paused == _paused) return;
    _paused = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine::sdl
