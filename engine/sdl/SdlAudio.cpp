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

constexpr int kChannels = 32;

extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints a page of its own errors when there is no sound card; a missing device is said in one line.
void SilenceAlsa() {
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
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "hueblocks: no audio device (%s); playing silently\n", SDL_GetError());
        return;
    }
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
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Load(const AudioClip& clip) {
    auto it = _chunks.find(clip.name);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.path.empty()) {
        chunk = Mix_LoadWAV(clip.path.c_str());
    } else if (clip.name.find('/') == std::string::npos && !clip.name.empty() && clip.name != "..") {
        for (const auto& folder : _folders) {
            std::error_code ec;
            const auto file = folder / (clip.name + ".wav");
            if (std::filesystem::is_regular_file(file, ec) && (chunk = Mix_LoadWAV(file.c_str()))) break;
        }
    }
    if (!chunk) std::fprintf(stderr, "hueblocks: no sound \"%s\"; it stays silent\n", clip.name.c_str());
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
    Mix_Volume(channel, int(std::lround(v * MIX_MAX_VOLUME)));
    _channelVoice[std::size_t(channel)] = id;
    if (_paused) Mix_Pause(channel);
    return id;
}

int SdlAudio::ChannelOf(VoiceId voice) const {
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

bool SdlAudio::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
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
