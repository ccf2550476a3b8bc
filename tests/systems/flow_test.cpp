// The level flow through the whole game on the headless engine: start-up, wins, the random cycle,
// fail and retry, quitting, and the debug console's shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "common/SessionFixture.hpp"
#include "config/Registry.hpp"
#include "engine/DebugConsole.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "engine/Ui.hpp"

namespace {

using Event = engine::RecordingAnalyticsSink::Event;
using Kind = engine::RecordingAnalyticsSink::Kind;

// Builds a set of count small levels with target scores 100, 101 and so on. Indexes are
// zero-based, and randomStartLevel is passed through to the level set.
std::unique_ptr<ConfigBundle> Levels(int count, int randomStartLevel = 1) {
    auto configs = std::make_unique<ConfigBundle>();
    std::vector<ScriptableLevelConfig> levels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        levels[std::size_t(i)].GridSize({3, 3});
        levels[std::size_t(i)].TargetScore(100 + i);  // tells the levels apart
    }
    configs->levelSet.LevelConfigs(std::move(levels));
    configs->levelSet.RandomStartLevel(randomStartLevel);
    return configs;
}

// Plays a session frame by frame and observes it through its probes, the contexts and the store.
// The store outlives the session, so a test can reset the session and call Start again to imitate
// quitting and relaunching.
class Flow : public testing_support::SessionFixture {
  protected:
    void Frames(int n) { session->RunFrames(n); }
    const std::vector<Event>& Events() { return session->probes().analytics->events; }
    int Panel() { return session->probes().shownPanel(); }
    // Index of the level configuration in use.
    int LevelIndex() {
        const auto& levels = session->configs().levelSet.LevelConfigs();
        const auto* current = contexts().config.levelConfig().value;
        // The active configuration points into this vector, so comparing addresses finds its index
        // even when two levels have equal contents. The result is -1 when it points elsewhere.
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (&levels[i] == current) return int(i);
        return -1;
    }
    // A click takes two frames, one with the pointer down and one with it up. The position is
    // looked up once, so the release does not depend on the control still being there. A failed
    // ASSERT leaves this helper but not the calling test.
    void Press(const std::string& name) {
        auto at = engine::Ui::FindControl(name);
        ASSERT_TRUE(at.has_value()) << name;
        headless->SetPointer(at->x, at->y, true);
        Frames(1);
        headless->SetPointer(at->x, at->y, false);
        Frames(1);
    }
    // Wins the level being played and claims the reward; the next level is being played afterwards.
    void WinAndClaim() {
        engine::DebugConsole::Global().Run("ProgressGame");
        Frames(1);
        ASSERT_EQ(Panel(), int(PanelType::LevelComplete));
        Press("claim");
        // Claiming does not switch levels at once; these frames let the reward play out and the
        // next level begin.
        Frames(80);
        ASSERT_EQ(Panel(), int(PanelType::PlayPanel));
    }
    int Count(Kind kind) {
        return int(std::count_if(Events().begin(), Events().end(),
                                 [kind](const Event& e) { return e.kind == kind; }));
    }
    std::string LevelText() {
        return session->engine().GetScene().Find("LevelText")->GetComponent<engine::Text>()->text;
    }
};

TEST_F(Flow, FirstLaunchShowsTheMenuForOneFrameAndReportsLevelOneOnTheSecond) {
    Start();
    EXPECT_EQ(Panel(), int(PanelType::MainMenu));
    Frames(1);
    EXPECT_EQ(Panel(), int(PanelType::PlayPanel));
    // The play panel is already up, yet the start is reported a frame later.
    EXPECT_TRUE(Events().empty());
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<Event>{{Kind::Started, 1, {}, 0}}));
    Frames(30);
    // Thirty more frames add no event, so the start is reported once and not on each frame.
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::GameStage);
}

TEST_F(Flow, WinningTheLastAuthoredLevelDrawsTheFirstRandomCycle) {
    // The stored number is zero-based: 5 is the last of the six levels made below, and players see
    // it as level 6.
    store.SetInt(Registry::LevelNoKey, 5);
    Start(Levels(6, 3));
    Frames(2);
    EXPECT_FALSE(store.HasKey(Registry::RandomLevelsKey));
    engine::DebugConsole::Global().Run("ProgressGame");
    Frames(1);
    EXPECT_EQ(Registry::LevelNo(), 6);
    EXPECT_EQ(contexts().data.levelNumber().Number, 6);
    std::string cycle = store.GetString(Registry::RandomLevelsKey);
    // The cycle is stored as level indexes separated by commas. Checking for an empty string first
    // keeps the substr below within range.
    ASSERT_FALSE(cycle.empty());
    EXPECT_EQ(cycle.substr(cycle.size() - 2), ",5") << cycle << ": the last authored level closes the cycle";
    EXPECT_EQ(std::to_string(LevelIndex()), cycle.substr(0, cycle.find(','))) << "the next level is its head";
    EXPECT_EQ(Count(Kind::Completed), 1);
    EXPECT_EQ(LevelText(), "Level 7") << "the number advances while the reward is on screen";
}

TEST_F(Flow, AShortSetRepeatsInOrderWithoutARandomQueue) {
    Start(Levels(3));
    Frames(2);
    for (int won = 1; won <= 5; ++won) {
        WinAndClaim();
        EXPECT_EQ(Registry::LevelNo(), won);
        // The index wraps around the three levels: wins 1 to 5 lead to 1, 2, 0, 1, 2.
        EXPECT_EQ(LevelIndex(), won % 3);
    }
    EXPECT_FALSE(store.HasKey(Registry::RandomLevelsKey));
    EXPECT_EQ(Events().back(), (Event{Kind::Started, 6, {}, 0}));
    // Each win pays 75 and is counted once, so five wins give 375.
    EXPECT_EQ(contexts().data.currency().Count, 5 * 75);
}

TEST_F(Flow, RetryPlaysTheSameLevelAgainWithTheQueueUntouched) {
    // Seven wins are past the six authored levels, so the level comes from the random phase, where
    // a retry could wrongly draw another one.
    store.SetInt(Registry::LevelNoKey, 7);
    Start(Levels(6));
    Frames(2);
    const std::string queue = store.GetString(Registry::RandomLevelsKey);
    const int level = LevelIndex();
    engine::DebugConsole::Global().Run("OpenFailPanel");
    Frames(1);
    EXPECT_EQ(Panel(), int(PanelType::LevelFail));
    Press("retry");
    Frames(2);
    EXPECT_EQ(Panel(), int(PanelType::PlayPanel));
    EXPECT_EQ(Registry::LevelNo(), 7);
    EXPECT_EQ(store.GetString(Registry::RandomLevelsKey), queue);
    EXPECT_EQ(LevelIndex(), level);
    // Reported start numbers are one-based, so stored level 7 appears as 8 both before and after
    // the retry.
    EXPECT_EQ(Events(), (std::vector<Event>{{Kind::Started, 8, {}, 0},
                                            {Kind::Failed, 0, "regular", 0.01f},
                                            {Kind::Started, 8, {}, 0}}));
}

// The reward is saved with the win, so quitting before the panel pays it loses nothing.
TEST_F(Flow, QuittingOnTheRewardResumesAtTheNextLevelWithIt) {
    Start();
    Frames(2);
    engine::DebugConsole::Global().Run("ProgressGame");
    Frames(1);
    // The session ends while the reward panel is still waiting for its claim press; what follows
    // can rely only on what the win has already stored.
    session.reset();

    Start();
    Frames(2);
    EXPECT_EQ(Registry::LevelNo(), 1);
    EXPECT_EQ(contexts().data.currency().Count, 75);
    EXPECT_EQ(LevelIndex(), 1);
    // The new session records into an empty list, so level 2 must be its first and only report.
    EXPECT_EQ(Events(), (std::vector<Event>{{Kind::Started, 2, {}, 0}}));
}

TEST_F(Flow, QuittingMidLevelInTheRandomPhaseResumesTheSameLevel) {
    store.SetInt(Registry::LevelNoKey, 8);
    Start(Levels(6));
    Frames(2);
    const int level = LevelIndex();
    session.reset();
    Start(Levels(6));
    Frames(2);
    // The configurations were rebuilt for the second session, so the levels are compared by index
    // and not by address.
    EXPECT_EQ(LevelIndex(), level);
}

TEST_F(Flow, TheLevelOptionRestartsAtThatLevelAndRefusesNumbersBelowOne) {
    store.SetInt(Registry::LevelNoKey, 2);
    Start();
    Frames(2);
    auto& console = engine::DebugConsole::Global();
    // The console option is one-based while the registry is zero-based: setting 1 stores 0.
    ASSERT_TRUE(console.Set("LevelNo", 1));
    Frames(2);
    EXPECT_EQ(Registry::LevelNo(), 0);
    EXPECT_EQ(LevelIndex(), 0);
    EXPECT_EQ(Events().back(), (Event{Kind::Started, 1, {}, 0}));
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::GameStage);

    // Both values are out of range, so the level and the coins must stay as they were. The frames
    // after them give a wrong restart time to show itself.
    console.Set("LevelNo", 0);
    console.Set("Coins", -5);
    Frames(2);
    EXPECT_EQ(Registry::LevelNo(), 0);
    EXPECT_EQ(LevelIndex(), 0);
    EXPECT_EQ(store.GetInt(Registry::CoinCountKey), 0);
    EXPECT_EQ(contexts().data.currency().Count, 0);
}

}  // namespace

namespace {

// A restarted or retried attempt starts like a fresh one, even from inside a long combo: the scripted blocks
// in order, no rainbow reward carried over.
TEST_F(Flow, RestartAndRetryDuringALongComboOfferTheScriptedBlocks) {
    auto configs = std::make_unique<ConfigBundle>();
    // Three scripted blocks for two offer slots: Blue and Yellow are offered first and Pink stays
    // in reserve, so an attempt that continued the script instead of restarting it would show up.
    std::vector<BlockSettings> blocks(3);
    blocks[0].BlockColor = BlockColor::Blue;
    blocks[1].BlockColor = BlockColor::Yellow;
    blocks[2].BlockColor = BlockColor::Pink;
    std::vector<ScriptableLevelConfig> levels(2);
    for (auto& level : levels) {
        level.GridSize({3, 3});
        level.TargetScore(100);
        level.Tiles(testing_support::FullGrid(3, 3));
        level.LevelBlocks(blocks);
    }
    configs->levelSet.LevelConfigs(std::move(levels));
    Start(std::move(configs));
    Frames(2);
    // Collects the colour and rainbow flag of live blocks that are not tiles. No block is dropped
    // in this test, so the list holds just the two offers.
    auto offered = [this] {
        std::vector<std::pair<Int3, bool>> out;
        for (auto* e :
             contexts()
                 .game
                 .GetGroup(GameMatcher::AllOf({GameComponentsLookup::BlockColor})
                               .NoneOf({GameComponentsLookup::Tile, GameComponentsLookup::Destroyed}))
                 .entities()) {
            auto* block = static_cast<GameEntity*>(e);
            out.emplace_back(block->blockColor().Value, block->isRainbow());
        }
        return out;
    };
    const std::vector<std::pair<Int3, bool>> fresh{{Int3(0, 0, 1), false}, {Int3(0, 1, 0), false}};
    ASSERT_EQ(offered(), fresh);
    for (const char* how : {"restart", "retry"}) {
        SCOPED_TRACE(how);
        // The combo is forced up before each way of starting over. Without a reset it would
        // survive into the new attempt and could turn an offer into a rainbow block.
        contexts().game.ReplaceComboCounter(5);
        if (std::string(how) == "restart") {
            // Restarting from the play panel takes a second press to confirm, while the fail
            // panel's retry acts on one press.
            Press("restart");
            Press("restartConfirm");
        } else {
            engine::DebugConsole::Global().Run("OpenFailPanel");
            Frames(1);
            Press("retry");
        }
        Frames(2);
        EXPECT_EQ(contexts().game.comboCounter().Value, 0);
        EXPECT_EQ(offered(), fresh);
    }
}

}  // namespace

namespace {

// A saved level number out of range: below 1 it plays, shows and reports level 1; at the top of the int
// range it plays a replayed level and a win moves on without overflowing anything.
TEST_F(Flow, ASavedLevelOutOfRangeReadsInsideIt) {
    store.SetInt(Registry::LevelNoKey, -3);
    Start(Levels(6));
    Frames(2);
    // A stored -3 is read as 0, which is the first index, is shown as Level 1 and is reported as
    // 1.
    EXPECT_EQ(contexts().data.levelNumber().Number, 0);
    EXPECT_EQ(LevelIndex(), 0);
    EXPECT_EQ(LevelText(), "Level 1");
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().front().levelNumber, 1);
    // The session must be gone before the stored number changes, so that the next Start reads it
    // afresh.
    session.reset();

    store.SetInt(Registry::LevelNoKey, std::numeric_limits<int>::max());
    Start(Levels(6));
    Frames(2);
    EXPECT_EQ(contexts().data.levelNumber().Number, Registry::MaxCount);
    // The exact level is left open here; an index of 0 or more proves that the configuration in
    // use belongs to the set.
    EXPECT_GE(LevelIndex(), 0);
    WinAndClaim();
    // The number was already at its upper bound, so the win leaves it there instead of adding one,
    // and play still goes on to a level of the set.
    EXPECT_EQ(Registry::LevelNo(), Registry::MaxCount);
    EXPECT_GE(LevelIndex(), 0);
}

}  // namespace
