#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "automation/Autoplayer.hpp"
#include "automation/AutoplayerValuation.hpp"
#include "automation/InputRecording.hpp"
#include "automation/ScriptRunner.hpp"
#include "common/SessionFixture.hpp"
#include "common/TempDir.hpp"
#include "config/LevelConfig.hpp"

namespace {

using nlohmann::json;

// A 4×4 level of plain tiles with a reachable target, on the shipped layers and slots.
std::unique_ptr<ConfigBundle> FixtureLevel(int targetScore) {
    auto configs = std::make_unique<ConfigBundle>();
    testing_support::PlayableScene(configs->gameConfig, {0.0f, 3.0f, 0.6f});
    std::vector<ScriptableLevelConfig> levels(3);
    for (auto& level : levels) {
        level.GridSize({4, 4});
        level.TargetScore(targetScore);
        level.Tiles(testing_support::FullGrid(4, 4));
    }
    configs->levelSet.LevelConfigs(std::move(levels));
    return configs;
}

class AutoplayerTest : public testing_support::SessionFixture {
  protected:
    void StartLevel(int targetScore, unsigned seed) {
        store.DeleteAll();
        session.reset();
        SessionSettings settings;
        settings.configs = FixtureLevel(targetScore);
        settings.store = &store;
        settings.seed = seed;
        session = std::make_unique<GameSession>(std::move(settings));
        runner = std::make_unique<ScriptRunner>(*session, out, err);
    }
    Stage CurrentStage() { return contexts().level.levelStage().Stage; }
    int Score() { return contexts().game.hasScore() ? contexts().game.score().Value : 0; }

    // Plays until the level ends, the player is stuck or the frames run out.
    void PlayOut(Autoplayer& player, long maxFrames) {
        while (player.FramesRun() < maxFrames && !player.Stuck() && CurrentStage() != Stage::FinishComplete &&
               CurrentStage() != Stage::FinishFail)
            player.Step();
    }

    std::ostringstream out, err;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(AutoplayerTest, WinsTheFixtureLevelThroughThePointer) {
    StartLevel(20, 7);
    Autoplayer player(*session, *runner, {.playOn = false});
    PlayOut(player, 60 * 60 * 3);
    EXPECT_EQ(CurrentStage(), Stage::FinishComplete) << "score " << Score();
    EXPECT_GE(Score(), 20);
    EXPECT_GT(player.GetStats().moves, 3);
    EXPECT_EQ(player.GetStats().refused, 0);
}

TEST_F(AutoplayerTest, ThePointsItExpectsAreThePointsTheGameGives) {
    // The copy of the board is judged by the game's own rules, so every placement scores exactly what the
    // autoplayer worked out beforehand, combo bonuses included.
    StartLevel(100000, 11);
    Autoplayer player(*session, *runner, {.playOn = false});
    int scoringMoves = 0;
    runner->Frames(2);
    for (int move = 0; move < 40 && !player.Stuck(); ++move) {
        while (!player.Ready() && CurrentStage() == Stage::GameStage)
            runner->Frames(1);
        if (CurrentStage() != Stage::GameStage) break;
        const auto decision = player.Decide();
        ASSERT_TRUE(decision);
        const int before = Score();
        player.Play(*decision);
        if (decision->kind != Autoplayer::Kind::Place) continue;
        runner->Settle();
        ASSERT_EQ(Score() - before, decision->points) << "move " << move;
        scoringMoves += decision->points > 0;
    }
    EXPECT_GT(scoringMoves, 2);
}

TEST_F(AutoplayerTest, SameSeedSameGame) {
    auto play = [&](unsigned seed) {
        StartLevel(60, seed);
        Autoplayer player(*session, *runner, {.playOn = false, .recordDecisions = true, .seed = seed});
        PlayOut(player, 60 * 60 * 2);
        DumpCursor cursor;
        return std::pair(player.GetStats().decisions, DumpState(*session, cursor));
    };
    const auto [first, firstDump] = play(3);
    const auto [again, againDump] = play(3);
    const auto [other, otherDump] = play(4);
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(first, again);
    EXPECT_EQ(firstDump, againDump);
    EXPECT_NE(first, other);
}

TEST_F(AutoplayerTest, AnAutoplayedRunReplaysFromItsRecording) {
    // The autoplayer acts only through the pointer and leaves the game's generator alone, so its input
    // alone reproduces the game.
    testing_support::TempDir dir;
    const std::string file = (dir / "auto.jsonl").string();
    json played;
    StartLevel(30, 8);
    {
        InputRecorder recorder(session->engine(), file, 8);
        Autoplayer player(*session, *runner, {.seed = 8});
        player.PlayFrames(60 * 40);
        ASSERT_GT(player.GetStats().moves, 10);
        DumpCursor cursor;
        played = DumpState(*session, cursor);
    }
    StartLevel(30, 8);
    for (const auto& frame : LoadRecording(file).frames)
        ReplayFrame(session->engine(), frame);
    DumpCursor cursor;
    EXPECT_EQ(DumpState(*session, cursor), played);
}

TEST_F(AutoplayerTest, ScriptCommandPlaysMovesAndPlaysOnThroughTheRewardPanel) {
    StartLevel(6, 5);
    std::istringstream script(
        "frames 2\n"
        "autoplay 40\n"
        "settle\n"
        "expect level >= 1\n"
        "autoplay -1\n");
    EXPECT_EQ(runner->Run(script, "auto.script"), 2) << err.str();
    EXPECT_NE(err.str().find("auto.script:5: autoplay needs a count of 0 or more"), std::string::npos)
        << err.str();
}

// A board of free tiles, and a way to stand cubes on it.
AutoplayerBoard FreeBoard(Int2 size) {
    AutoplayerBoard board(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            board.At({x, y}).tile = true;
            board.At({x, y}).empty = true;
        }
    return board;
}
void PutCube(AutoplayerBoard& board, Int2 p, Int3 color) {
    board.At(p).empty = false;
    board.At(p).cube = true;
    board.At(p).color = color;
}

TEST(AutoplayerBoard, DropsMergesAndExplodesByTheGameRules) {
    // Row 0: pink, pink, (free), (2,0,0) pink; a pink block dropped in the gap makes a run of four.
    AutoplayerBoard board = FreeBoard({4, 2});
    auto cube = [&](Int2 p, Int3 color) { PutCube(board, p, color); };
    cube({0, 0}, {1, 0, 0});
    cube({1, 0}, {1, 0, 0});
    cube({3, 0}, {2, 0, 0});
    board.At({0, 1}).wooden = true;
    board.At({0, 1}).empty = false;

    ScriptableBlockConfig config;
    std::vector<Int2> placed;
    AutoplayerBoard copy = board;
    EXPECT_FALSE(copy.Place({Int3(1, 0, 0), false, {}}, {3, 0}, false, placed)) << "same colour on level two";
    EXPECT_FALSE(copy.Place({Int3(1, 0, 0), false, {}}, {0, 1}, false, placed)) << "wood";
    EXPECT_FALSE(copy.Place({Int3(1, 0, 0), false, {Int2(1, 0)}}, {3, 1}, false, placed)) << "off the grid";
    ASSERT_TRUE(copy.Place({Int3(1, 0, 0), false, {}}, {2, 0}, false, placed));
    int exploded = 0;
    // Three one-pink cubes and a two-pink cube worth double.
    EXPECT_EQ(copy.Explode(placed, &config, 0, exploded), 1 + 1 + 1 + 2);
    EXPECT_EQ(exploded, 4);
    EXPECT_TRUE(copy.At({0, 0}).empty);
    EXPECT_FALSE(copy.At({0, 1}).wooden) << "the explosion next to it breaks the wood";
    EXPECT_TRUE(copy.At({0, 1}).empty);

    AutoplayerBoard merged = board;
    ASSERT_TRUE(merged.Place({Int3(0, 1, 0), false, {}}, {1, 0}, false, placed));
    EXPECT_EQ(merged.At({1, 0}).color, Int3(1, 1, 0));
}

// Tries every anchor of random boards both ways: with the valuer, and on a fresh copy. `side` and
// `density` (cubes per 20 cells) are ranges; one valuer serves every board, as in play.
void ExpectTheValuerValuesAsFreshTries(std::uint32_t seed, int rounds, Int2 side, Int2 density,
                                       int minCompared, int minScoring, int minWins) {
    ScriptableBlockConfig config;
    std::uint32_t state = seed;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    const Int3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
    const std::vector<std::vector<Int2>> shapes = {
        {},       {{1, 0}},         {{0, 1}}, {{1, 0}, {2, 0}}, {{0, 1}, {0, 2}}, {{1, 0}, {0, 1}},
        {{2, 0}}, {{-1, 1}, {0, 1}}};
    auto randomBlock = [&] {
        return AutoBlock{colours[next() % 3], next() % 9 == 0, shapes[next() % shapes.size()]};
    };
    auto within = [&](Int2 range) { return unsigned(range.x) + next() % unsigned(range.y - range.x + 1); };
    MoveValuer valuer;
    AutoplayerBoard scratch;
    int compared = 0, scoring = 0, wins = 0;
    for (int round = 0; round < rounds; ++round) {
        const Int2 size(int(within(side)), int(within(side)));
        AutoplayerBoard board(size);
        const unsigned cubes = within(density);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                CellState& cell = board.At({x, y});
                const unsigned roll = next() % 20;
                if (roll == 0) continue;  // a hole
                cell.tile = true;
                cell.empty = true;
                if (roll <= cubes) {
                    cell.empty = false;
                    cell.cube = true;
                    cell.color = colours[next() % 7];
                    cell.rainbow = next() % 12 == 0;
                } else if (roll == cubes + 1) {
                    cell.empty = false;
                    cell.wooden = true;
                } else if (roll == cubes + 2) {
                    cell.locked = true;
                }
            }
        const AutoBlock block = randomBlock();
        std::vector<AutoBlock> waiting;
        for (unsigned n = next() % 3; n > 0; --n)
            waiting.push_back(randomBlock());
        AutoRules rules;
        rules.blockConfig = &config;
        rules.comboCounter = int(next() % 6);
        rules.canChangeColorLevel2 = next() % 2 == 0;
        rules.score = int(next() % 10);
        rules.targetScore = next() % 4 == 0 ? 14 : 1000;
        valuer.Prepare(board, waiting, rules);
        for (int y = -1; y <= size.y; ++y)
            for (int x = -1; x <= size.x; ++x) {
                const MoveOutcome fresh = TryPlacement(board, block, {x, y}, waiting, rules, scratch);
                const MoveOutcome valued = valuer.Try(block, {x, y});
                ASSERT_EQ(fresh, valued) << "seed " << seed << " round " << round << " at " << x << "," << y
                                         << ": " << fresh.value << " fresh, " << valued.value << " valued";
                compared += fresh.valid;
                scoring += fresh.points > 0;
                wins += fresh.wins;
            }
    }
    EXPECT_GT(compared, minCompared) << "too few moves could be tried to compare";
    EXPECT_GT(scoring, minScoring);
    EXPECT_GE(wins, minWins);
}

// A drop the rule refused before the move can score after it: the explosion breaks the wood beside it,
// and the next block's cube there completes a run that holds no cube the move changed.
TEST(AutoplayerBoard, TheValuerValuesADropTheMoveOpened) {
    AutoplayerBoard board = FreeBoard({5, 3});
    auto cube = [&](Int2 p, Int3 color) { PutCube(board, p, color); };
    cube({0, 0}, {1, 0, 0});
    cube({1, 0}, {1, 0, 0});
    board.At({2, 0}).wooden = true;
    board.At({2, 0}).empty = false;
    cube({1, 1}, {0, 1, 0});
    cube({3, 1}, {0, 1, 0});
    ScriptableBlockConfig config;
    AutoRules rules;
    rules.blockConfig = &config;
    rules.targetScore = 1000;
    const AutoBlock yellow{{0, 1, 0}, false, {}};
    const std::vector<AutoBlock> waiting = {AutoBlock{{1, 0, 0}, false, {}}};

    AutoplayerBoard after = board;
    std::vector<Int2> placed;
    ASSERT_TRUE(after.Place(yellow, {2, 1}, false, placed));
    int exploded = 0;
    after.Explode(placed, &config, 0, exploded);
    ASSERT_EQ(BestPoints(after, waiting.front(), rules), 3) << "the pink drop on the broken wood";

    MoveValuer valuer;
    AutoplayerBoard scratch;
    valuer.Prepare(board, waiting, rules);
    EXPECT_EQ(valuer.Try(yellow, {2, 1}), TryPlacement(board, yellow, {2, 1}, waiting, rules, scratch));
}

// The valuer takes most of a move's value over from the board before it; every move must still be valued
// exactly as trying it on a fresh copy: on random boards with cubes (runs already standing included),
// rainbows, wood, locks and holes, for blocks of one to three cubes in lines, corners and with a gap, with
// none, one or two blocks waiting, some moves winning.
TEST(AutoplayerBoard, TheValuerValuesEveryMoveAsAFreshTry) {
    ExpectTheValuerValuesAsFreshTries(99, 60, {3, 12}, {6, 13}, 500, 50, 6);
}

// The same on big boards that are still open, where most of the next block's drops find nothing to run
// with and are left alone after a move.
TEST(AutoplayerBoard, TheValuerValuesEveryMoveOnOpenBoardsAsAFreshTry) {
    ExpectTheValuerValuesAsFreshTries(7, 6, {14, 18}, {1, 4}, 500, 5, 0);
}

}  // namespace
