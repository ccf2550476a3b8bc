/*
 * Starts whole headless sessions and checks what the game controller sets up and reacts to:
 * configuration, music, the screenshot key, frame diagnostics and debug options. Saved values go
 * into the store before the session starts, because start-up reads them. Time passes only through
 * the frames a test runs, at 60 to the second. Results are read from the contexts, the registry or
 * the headless platform.
 */
#include <gtest/gtest.h>

#include "common/SessionFixture.hpp"
#include "config/Registry.hpp"
#include "engine/DebugConsole.hpp"
#include "game/GameController.hpp"
#include "ui/BackgroundMusicBehaviour.hpp"

namespace {

using testing_support::SessionFixture;

using GameControllerTest = SessionFixture;

TEST_F(GameControllerTest, StartUpFillsTheConfigurationContextFromTheSavedLevel) {
    store.SetInt(Registry::LevelNoKey, 2);
    Start();
    auto& config = contexts().config;
    // Comparing addresses shows that the context points at the session's own configs and not at
    // copies.
    EXPECT_EQ(config.levelSetConfig().value, &session->configs().levelSet);
    EXPECT_EQ(config.levelConfig().value, session->configs().levelSet.GetLevelConfig(2));
    EXPECT_EQ(config.gameConfig().value, &session->configs().gameConfig);
    EXPECT_EQ(config.tutorialConfig().value, &session->configs().tutorialConfig);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

// A session starts the background track unless the player turned music off in an earlier one.
TEST_F(GameControllerTest, SessionPlaysTheBackgroundMusicWhileTheSwitchIsOn) {
    // -1 means nothing is stored and must count as music on. It has to come first, because the
    // store keeps its value between the rounds.
    for (int stored : {-1, 1, 0}) {
        SCOPED_TRACE(stored);
        if (stored >= 0) store.SetInt(Registry::MusicKey, stored);
        Start();
        session->engine().RunFrames(3);
        EXPECT_EQ(headless->Music().track, stored == 0 ? "" : BackgroundMusicBehaviour::Track);
        // Ends the session so that the next round goes through start-up with the new setting.
        session.reset();
    }
}

TEST_F(GameControllerTest, SettingAConfigTwiceNamesTheComponent) {
    Start();
    try {
        // Start has already set this config, so a single call here is the second one.
        contexts().config.SetGameConfig(&session->configs().gameConfig);
        FAIL() << "expected an error";
    } catch (const ecs::EcsException& e) {
        EXPECT_EQ(e.message(),
                  "Could not set GameConfig!\nConfig already has an entity with GameConfigComponent!");
    }
}

TEST_F(GameControllerTest, KeyKTwiceRaisesTheScreenshotIndexTwoSecondsAfterEachPress) {
    Start();
    headless->PressKey(engine::Key::K);
    // The second press comes while the first is still waiting; it must neither restart nor swallow
    // it, so two delays run side by side.
    session->RunFrames(30);  // 0.5 s later, press again
    headless->PressKey(engine::Key::K);
    session->RunFrames(84);  // 1.9 s after the first press
    EXPECT_EQ(Registry::ScreenshotIndex(), 0);
    session->RunFrames(12);  // 2.1 s after the first, 1.6 s after the second
    EXPECT_EQ(Registry::ScreenshotIndex(), 1);
    session->RunFrames(30);  // 2.1 s after the second
    EXPECT_EQ(Registry::ScreenshotIndex(), 2);
}

TEST_F(GameControllerTest, DiagnosticsRunOnlyInADevelopmentBuild) {
    Start();
    session->RunFrames(10);
    EXPECT_EQ(session->controller().frameCount(), 0);

    session.reset();
    Start(testing_support::SmallConfigs(), /*developmentBuild=*/true);
    session->RunFrames(10);
    // Exactly 10 also shows that start-up itself adds nothing to the count.
    EXPECT_EQ(session->controller().frameCount(), 10);
    EXPECT_NEAR(session->controller().averageFps(), 60.0f, 0.5f);
}

TEST_F(GameControllerTest, DebugOptionsActOnTheRegistryAndTheContexts) {
    Start();
    auto& console = engine::DebugConsole::Global();
    ASSERT_TRUE(console.Set("LevelNo", 3));
    // The console counts levels from 1 and the registry from 0, so 3 is stored as 2 and reads back
    // as 3.
    EXPECT_EQ(Registry::LevelNo(), 2);
    EXPECT_EQ(contexts().data.levelNumber().Number, 2);
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::Restart);
    EXPECT_EQ(console.Get("LevelNo"), 3);

    ASSERT_TRUE(console.Set("Coins", 120));
    EXPECT_EQ(Registry::CoinCount(), 120);
    EXPECT_EQ(contexts().data.currency().Count, 120);

    // The order makes every action change the stage left by the one before, starting from Restart,
    // so an action that did nothing would be noticed. No frame runs in between.
    const std::pair<const char*, Stage> actions[] = {{"ProgressGame", Stage::FinishComplete},
                                                     {"Restart", Stage::Restart},
                                                     {"OpenCompletePanel", Stage::FinishComplete},
                                                     {"OpenFailPanel", Stage::FinishFail}};
    for (auto [name, stage] : actions) {
        ASSERT_TRUE(console.Run(name)) << name;
        EXPECT_EQ(contexts().level.levelStage().Stage, stage) << name;
    }

    ASSERT_TRUE(console.Run("ResetData"));
    // The coin count of 120 set above had been saved, so its key must now be gone.
    EXPECT_FALSE(store.HasKey(Registry::CoinCountKey));
}

}  // namespace
