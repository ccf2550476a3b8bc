#pragma once
// Level events for the publisher's analytics: started, completed, failed.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The double a reader expects of a float reported as written (0.01f as 0.01); non-finite values give 0.
double ShortestDouble(float f);

// Receives the three level events.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    // levelNumber is 1-based, as the player sees it.
    virtual void LevelStarted(int levelNumber) = 0;
    virtual void LevelCompleted() = 0;
    // completion is the fraction of the level done, 0..1.
    virtual void LevelFailed(std::string_view reason, float completion) = 0;
};

// Appends one JSON object per line to a file, flushed at once so a crash loses nothing already reported.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
  public:
    explicit JsonLinesAnalyticsSink(std::filesystem::path file = DefaultPath());
    // $XDG_STATE_HOME/hueblocks/analytics.jsonl (or ~/.local/state/...); makes the folder.
    static std::filesystem::path DefaultPath();

    void LevelStarted(int levelNumber) override;
    void LevelCompleted() override;
    void LevelFailed(std::string_view reason, float completion) override;
    const std::filesystem::path& File() const { return _file; }

  private:
    void Append(const std::string& line);

    std::filesystem::path _file;
    std::ofstream _out;
    bool _warned = false;
};

// Keeps the events in memory, for tests.
class RecordingAnalyticsSink final : public AnalyticsSink {
  public:
    enum class Kind { Started, Completed, Failed };
    struct Event {
        Kind kind;
        int levelNumber = 0;
        std::string reason;
        float completion = 0;
        bool operator==(const Event&) const = default;
    };

    // Room for hours of play, so that an event allocates nothing.
    RecordingAnalyticsSink() { events.reserve(1024); }
    void LevelStarted(int levelNumber) override { events.push_back({Kind::Started, levelNumber, {}, 0}); }
    void LevelCompleted() override { events.push_back({Kind::Completed, 0, {}, 0}); }
    void LevelFailed(std::string_view reason, float completion) override {
        events.push_back({Kind::Failed, 0, std::string(reason), completion});
    }
    std::vector<Event> events;
};

// Global entry point. Without a sink, events are dropped.
class Analytics {
  public:
    // The sink is not owned; pass nullptr to detach it before it dies.
    static void SetSink(AnalyticsSink* sink);
    static AnalyticsSink* Sink();
    static void LevelStarted(int levelNumber);
    static void LevelCompleted();
    static void LevelFailed(std::string_view reason, float completion);
};

}  // namespace engine
