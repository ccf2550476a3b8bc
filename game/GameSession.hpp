#pragma once
// One running game: engine, configuration, scene, UI and the game controller, wired in start-up order.
// The program, the automation runner and end-to-end tests all start the game through this one class.

#include <filesystem>
#include <memory>

#include "engine/Backend.hpp"
#include "game/SessionProbes.hpp"

class Contexts;
class GameController;
struct ConfigBundle;
namespace engine {
class Engine;
class PreferenceStore;
class UiSystem;
}  // namespace engine

struct SessionSettings {
    SessionSettings();
    ~SessionSettings();
    SessionSettings(SessionSettings&&) noexcept;

    std::filesystem::path assets;              // asset folder
    std::unique_ptr<ConfigBundle> configs;     // already loaded configuration; wins over `assets`
    engine::PreferenceStore* store = nullptr;  // required; outlives the session
    std::unique_ptr<engine::Backend> backend;  // null: headless
    unsigned seed = 1;
    bool developmentBuild = false;
    bool showFps = false;
    std::filesystem::path analyticsFile;  // empty: events are only recorded in memory
};

class GameSession {
  public:
    // Throws AssetError when the assets are broken.
    explicit GameSession(SessionSettings settings);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return *_engine; }
    Contexts& contexts();
    GameController& controller() { return *_controller; }
    const ConfigBundle& configs() const { return *_configs; }
    engine::PreferenceStore& store() { return *_store; }
    SessionProbes& probes() { return _probes; }

    void RunFrames(int count);

    // Where the shipped assets are when nothing else is said: $HUEBLOCKS_ASSETS, else an install's
    // share/hueblocks beside the program's folder, else the source tree's assets/.
    static std::filesystem::path DefaultAssetFolder();

  private:
    engine::PreferenceStore* _store;
    SessionAnalyticsSink _analytics;
    SessionHapticSink _haptics;
    std::unique_ptr<engine::HapticSink> _rumble;
    SessionProbes _probes;
    std::unique_ptr<ConfigBundle> _configs;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::UiSystem> _ui;
    GameController* _controller = nullptr;
};
