// Each shipped lesson played in the real game the way its hand and arrow show: it must finish and pay off.
#include <gtest/gtest.h>

#include <sstream>

#include "automation/ScriptRunner.hpp"
#include "config/AssetLoader.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "game/GameSession.hpp"
#include "systems/ContextExtension.hpp"

namespace {

// Plays the six tutorial steps at indexes 0 to 5 in a real GameSession driven by ScriptRunner, and
// checks that following a step completes it. The test parameter is an index into the loaded steps,
// and the step supplies the starting level and the cells to act on. The predicate splits the run:
// a booster step clicks its tool, taps one cell and returns early, while the others drag through
// their target cells in order and are then judged on score.
bool IsBoosterStep(const TutorialStep& step) {
    return step.Type == TutorialType::HammerBooster || step.Type == TutorialType::BrushBooster;
}

class ShippedTutorial : public ::testing::TestWithParam<int> {};

TEST_P(ShippedTutorial, FollowingTheLessonFinishesIt) {
    const auto configs = AssetLoader::Load(HB_ASSETS_DIR);
    const TutorialStep& step = configs->tutorialConfig.TutorialSteps()[std::size_t(GetParam())];
    SCOPED_TRACE("level " + std::to_string(step.TutorialLevel));

    engine::MemoryPreferenceStore store;
    // The stored level counts from zero while TutorialLevel counts from one, so level 3 is stored
    // as 2. The value is set before the session is built, and the store is declared first because
    // the settings keep a pointer to it.
    store.SetInt(Registry::LevelNoKey, step.TutorialLevel - 1);
    SessionSettings settings;
    settings.assets = HB_ASSETS_DIR;
    settings.store = &store;
    settings.seed = 7;
    GameSession session(std::move(settings));
    std::ostringstream out, err;
    ScriptRunner runner(session, out, err);
    runner.Frames(10);

    GameContext& game = session.contexts().game;
    ASSERT_TRUE(game.hasScore());
    if (IsBoosterStep(step)) {
        const Int2 target = step.TargetTilePositions[0];
        runner.Click(step.Type == TutorialType::HammerBooster ? "hammer" : "brush");
        runner.Tap(target);
        runner.Frames(180);  // the tool flies, strikes or paints, and the burst plays out
        EXPECT_TRUE(Registry::IsTutorialCompleted(step.Type));
        GameEntity* cube = ContextExtension::GetBlockInTileWithTilePosition(session.contexts(), target);
        if (step.Type == TutorialType::HammerBooster)
            EXPECT_EQ(cube, nullptr) << "the hammer leaves its target standing";
        else
            EXPECT_GT(game.score().Value, 0) << "the painted rainbow cube completes no run";
        return;
    }
    for (std::size_t i = 0; i < step.TargetTilePositions.size(); ++i) {
        Int2 cell = step.TargetTilePositions[i];
        // In a Merge step the first two drops use the configured cells; from the third on, x is
        // forced to 2 and only y comes from the config.
        if (step.Type == TutorialType::Merge && i >= 2) cell.x = 2;
        runner.Drag(cell);
        runner.Settle();
    }
    EXPECT_TRUE(Registry::IsTutorialCompleted(step.Type));
    EXPECT_TRUE(game.isTutorialCompleted());
    EXPECT_GT(game.score().Value, 0) << "the lesson ends without a burst";
    EXPECT_LT(game.score().Value, configs->levelSet.LevelConfigs()[step.TutorialLevel - 1].TargetScore())
        << "the lesson alone wins the level";
}

INSTANTIATE_TEST_SUITE_P(Steps, ShippedTutorial, ::testing::Range(0, 6));

}  // namespace
