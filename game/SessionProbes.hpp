#pragma once
// What a session lets tools observe beyond the contexts: reported events and a few view states.

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Analytics.hpp"
#include "engine/Haptics.hpp"

class GameEntity;

// Sends level events both to the recorder tools read and, when asked, to a file.
class SessionAnalyticsSink final : public engine::AnalyticsSink {
  public:
    engine::RecordingAnalyticsSink recorder;
    std::unique_ptr<engine::AnalyticsSink> file;

    void LevelStarted(int levelNumber) override {
        recorder.LevelStarted(levelNumber);
        if (file) file->LevelStarted(levelNumber);
    }
    void LevelCompleted() override {
        recorder.LevelCompleted();
        if (file) file->LevelCompleted();
    }
    void LevelFailed(std::string_view reason, float completion) override {
        recorder.LevelFailed(reason, completion);
        if (file) file->LevelFailed(reason, completion);
    }
};

// Records pulses and passes them on (to the window backend's rumble, say).
class SessionHapticSink final : public engine::HapticSink {
  public:
    engine::RecordingHapticSink recorder;
    engine::HapticSink* next = nullptr;

    void Play(engine::HapticPreset preset) override {
        recorder.Play(preset);
        if (next) next->Play(preset);
    }
};

struct SessionProbes {
    const engine::RecordingAnalyticsSink* analytics = nullptr;
    const engine::RecordingHapticSink* haptics = nullptr;
    // PanelType of the panel shown, or -1; empty until the UI exists.
    std::function<int()> shownPanel;
    // Whether the pause menu or the restart question holds the game.
    std::function<bool()> paused;
    // (glow, red glow) of a tile's view; empty until the views exist.
    std::function<std::pair<bool, bool>(GameEntity*)> tileGlow;
};
