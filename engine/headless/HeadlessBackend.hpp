#pragma once
// Backend without a window: a virtual clock, scripted input, and records of what was drawn and played.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Backend.hpp"

namespace engine {

// Test and tool backend. Every frame lasts exactly FrameDelta() seconds of virtual time (the target frame
// rate only paces real backends); input set here reaches the engine in the next frame.
class HeadlessBackend final : public Backend {
  public:
    struct AudioRecord {
        std::string_view clip;  // the backend keeps every clip name it was given
        float volume = 1.0f;
        bool loop = false;
        double time = 0.0;  // virtual real time of the call
        VoiceId voice = 0;
    };
    // The music voice as the game left it; apart from the clips, so dumps list only sounds.
    struct MusicRecord {
        std::string track;  // empty: none
        float volume = 0.0f;
        bool paused = false;
        int starts = 0;  // PlayMusic calls so far
    };
    struct RumbleRecord {
        float intensity = 0.0f;
        float seconds = 0.0f;
        double time = 0.0;
    };

    HeadlessBackend();

    void SetFrameDelta(double seconds);
    double FrameDelta() const { return _frameDelta; }
    double RealTime() const { return _realTime; }

    // Pointer at (x, y) screen pixels, origin bottom-left; `down` is button 0.
    void SetPointer(float x, float y, bool down, PointerKind kind = PointerKind::Touch);
    // Down in the next frame, up in the frame after.
    void PressKey(Key key);
    void SetKey(Key key, bool down);
    void SetScreen(int width, int height, float dpi = 0.0f);
    void SetFocus(bool focused);
    void RequestQuit();
    // Whether a rumble could be felt (a desktop's controller with a motor); yes unless told otherwise.
    void SetRumbleAvailable(bool available) { _rumbleAvailable = available; }

    // Long runs keep only the latest records: between KeptRecords and twice that many of each kind.
    static constexpr std::size_t KeptRecords = 4096;

    const std::vector<AudioRecord>& PlayedAudio() const { return _played; }
    // Clips played since the start, including those no longer kept; PlayedAudio()[i] is play number
    // PlayedAudioTotal() - PlayedAudio().size() + i.
    std::size_t PlayedAudioTotal() const { return _playedDropped + _played.size(); }
    // Voices stopped while still playing.
    const std::vector<VoiceId>& StoppedAudio() const { return _stopped; }
    const std::vector<RumbleRecord>& Rumbles() const { return _rumbles; }
    const MusicRecord& Music() const { return _music; }
    // What the game asked to open (addresses and files UrlOpener allows): headless runs never start
    // other programs.
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    bool OpenUrl(std::string_view url) override;
    bool OpenFile(const std::filesystem::path& file) override;
    long DrawCount() const { return _drawCount; }
    const Camera* LastDrawCamera() const { return _lastCamera; }
    void ClearRecords();

    void PollEvents(std::vector<PlatformEvent>& events) override;
    double FrameTime() override;
    ScreenMetrics Screen() const override { return _screen; }
    void Draw(const Frame& frame) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void PlayMusic(const AudioClip& track) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override { _music.volume = volume; }
    void PauseMusic(bool paused) override { _music.paused = paused; }
    void Rumble(float intensity, float seconds) override;
    bool CanRumble() const override { return _rumbleAvailable; }

  private:
    struct Voice {
        VoiceId id = 0;
        double endTime = 0.0;  // < 0: until stopped
    };

    double _frameDelta = 1.0 / 60.0;
    double _realTime = 0.0;
    ScreenMetrics _screen;
    bool _pointerDown = false;
    std::vector<PlatformEvent> _pending;
    std::vector<Key> _releaseNext, _releaseLater;
    std::vector<AudioRecord> _played;
    // Clip names in slots with room made ahead, never moved (records keep views of them), so a sound
    // first played in play allocates nothing; names past the slots go to the set.
    std::string_view KeepClipName(std::string_view name);
    static constexpr std::size_t ClipNameSlots = 64;
    std::vector<std::string> _clipNameSlots;
    std::size_t _clipNamesKept = 0;
    std::set<std::string, std::less<>> _clipNames;
    std::size_t _playedDropped = 0;
    std::vector<std::string> _openedUrls;
    std::vector<VoiceId> _stopped;
    std::vector<RumbleRecord> _rumbles;
    MusicRecord _music;
    std::vector<Voice> _voices;
    VoiceId _nextVoice = 1;
    long _drawCount = 0;
    const Camera* _lastCamera = nullptr;
    bool _rumbleAvailable = true;
};

}  // namespace engine
