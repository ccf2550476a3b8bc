/*
 * Gives each UI test its own world, engine and preference store, then drives the game's menus
 * frame by frame. The constructor installs the process-wide pieces: the registry's store, the
 * random seed, the contexts and the two recording sinks. Build() fills the contexts from the
 * configurations and the store, adds the systems, builds the UI and hooks the systems into the
 * engine's update, so whatever it reads must be set before it is called. After that Press, Frames
 * and Seconds move time on, and a test reads the result from the contexts, the scene or the sinks.
 */
#pragma once
// The game's UI on the headless engine over a hand-made world: configuration, data singletons and the
// flow systems, without a board. Tests set what they need, then Build().

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/ConfigBundle.hpp"
#include "config/Registry.hpp"
#include "ecs/AnalyticsEventSystems.hpp"
#include "ecs/Contexts.hpp"
#include "ecs/DataEventSystems.hpp"
#include "ecs/GameEventSystems.hpp"
#include "ecs/HapticEventSystems.hpp"
#include "ecs/LevelEventSystems.hpp"
#include "ecs/UIEventSystems.hpp"
#include "engine/Analytics.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Haptics.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Random.hpp"
#include "engine/Scene.hpp"
#include "engine/Ui.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "systems/AdjustLevelSystem.hpp"
#include "systems/CurrencySaveSystem.hpp"
#include "systems/HapticTimerSystem.hpp"
#include "systems/LevelAnalyticsSystem.hpp"
#include "systems/LevelProgressSystem.hpp"
#include "systems/LevelStageSystem.hpp"
#include "systems/PlayHapticSystem.hpp"
#include "ui/GameUi.hpp"

namespace testing_support {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        Registry::Use(&store);
        // A fixed seed, so that random draws repeat from one run to the next.
        engine::Random::InitState(7);
        Contexts::sharedInstance(std::make_unique<Contexts>());
        auto backend = std::make_unique<engine::HeadlessBackend>();
        // The raw pointer is taken before the move hands the backend to the engine; it is valid
        // only as long as the engine lives.
        headless = backend.get();
        engine = std::make_unique<engine::Engine>(std::move(backend));
        uiSystem = std::make_unique<engine::UiSystem>(*engine);
        engine::Analytics::SetSink(&analytics);
        engine::Haptics::SetSink(&haptics);

        std::vector<ScriptableLevelConfig> levels(6);
        for (auto& level : levels) {
            level.GridSize({3, 3});
            level.TargetScore(120);
        }
        configs.levelSet.LevelConfigs(std::move(levels));
    }

    ~UiFixture() override {
        // The UI system was built on the engine, so it goes first. The engine goes before the
        // systems because its update callback reaches them through this fixture.
        uiSystem.reset();
        engine.reset();
        systems.reset();
        // The sinks are members of this fixture, so the global pointers to them must be cleared
        // before the members are destroyed.
        engine::Analytics::SetSink(nullptr);
        engine::Haptics::SetSink(nullptr);
        // The old contexts point into configs, so they are replaced while that member still
        // exists.
        Contexts::sharedInstance(std::make_unique<Contexts>());
        Registry::Use(nullptr);
    }

    Contexts& contexts() { return Contexts::sharedInstance(); }

    // Seeds the world as start-up does, builds the flow systems and the UI; the main menu shows.
    void Build() {
        auto& c = contexts();
        // The contexts receive addresses within configs, not a bundle of their own to keep, so
        // configs must outlive them.
        c.config.SetLevelSetConfig(&configs.levelSet);
        c.config.SetLevelConfig(configs.levelSet.GetLevelConfig(Registry::LevelNo()));
        c.config.SetGameConfig(&configs.gameConfig);
        c.config.SetBlockConfig(&configs.blockConfig);
        c.config.SetTileConfig(&configs.tileConfig);
        c.config.SetParticleConfig(&configs.particleConfig);
        c.config.SetBoosterConfig(&configs.boosterConfig);
        c.config.SetTutorialConfig(&configs.tutorialConfig);

        // Keep this order: the flow systems that change state, then the event systems, then the
        // cleanup systems.
        systems->Add<LevelStageSystem>(c);
        systems->Add<LevelAnalyticsSystem>(c);
        systems->Add<LevelProgressSystem>(c);
        systems->Add<CurrencySaveSystem>(c);
        systems->Add<AdjustLevelSystem>(c);
        systems->Add<HapticTimerSystem>(c);
        systems->Add<PlayHapticSystem>(c);
        systems->Add<GameEventSystems>(c);
        systems->Add<DataEventSystems>(c);
        systems->Add<LevelEventSystems>(c);
        systems->Add<UIEventSystems>(c);
        systems->Add<GameCleanupSystems>(c);
        systems->Add<AnalyticsCleanupSystems>(c);
        systems->Add<HapticCleanupSystems>(c);

        c.data.SetEarning(75);
        c.data.SetCurrency(Registry::CoinCount());
        c.data.SetLevelNumber(Registry::LevelNo());
        c.data.SetScreenSize(Float2(1080.0f, 1920.0f));
        c.level.SetLevelStage(Stage::MainMenu);
        c.game.SetComboCounter(0);
        c.game.SetComboTimer(0.0f);

        ui = BuildGameUi(options);
        // Call Build() once per test: a second call would add every system again and register a
        // second update, running them twice a frame.
        engine->AddUpdate([this] {
            systems->Execute();
            systems->Cleanup();
        });
    }

    void Frames(int count) { engine->RunFrames(count); }
    // Runs frames until `seconds` of game time have passed.
    void Seconds(float seconds) { Frames(int(seconds * 60.0f + 0.5f)); }

    // Presses and releases the pointer over the named control (two frames).
    void Press(const std::string& name) {
        // The position is looked up at the moment of the press. If the control is missing, the
        // assertion leaves only Press, without running a frame, and the test itself goes on.
        auto at = engine::Ui::FindControl(name);
        ASSERT_TRUE(at.has_value()) << name << " is not on screen";
        headless->SetPointer(at->x, at->y, true);
        // Without a frame here the release would overwrite the press before the engine had seen
        // it.
        Frames(1);
        headless->SetPointer(at->x, at->y, false);
        Frames(1);
    }

    engine::GameObject* Find(const std::string& name) { return engine->GetScene().Find(name); }
    // An unknown name counts as not shown, so a misspelt one passes a check that something is
    // hidden.
    bool Shown(const std::string& name) {
        auto* object = Find(name);
        return object != nullptr && object->ActiveInHierarchy();
    }

    engine::MemoryPreferenceStore store;
    ConfigBundle configs;
    GameUiOptions options;
    engine::HeadlessBackend* headless = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UiSystem> uiSystem;
    engine::RecordingAnalyticsSink analytics;
    engine::RecordingHapticSink haptics;
    // Exists from construction on, so a test can add systems of its own ahead of those from
    // Build().
    std::unique_ptr<ecs::Systems> systems = std::make_unique<ecs::Systems>();
    GameUi ui;
};

}  // namespace testing_support
