/*
 * Checks how Registry turns saved values into game state and back: defaults, key texts, immediate
 * flushing, range limits, damaged values and the queue of random levels. Most tests run on a store
 * that records writes, so they can compare what was written with what the getters return. Registry
 * is static and keeps parsed text such as the level queue between calls; the fixture attaches the
 * store before each test and detaches it afterwards, and attaching it again drops the parsed state
 * as a restart would. Text placed straight into the store therefore has to be there before
 * Registry first loads it.
 */
#include "config/Registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "config/LevelSetConfig.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Random.hpp"

namespace {

// Memory store that logs writes and flushes, so each setter can be seen to flush at once.
class RecordingStore final : public engine::PreferenceStore {
  public:
    // Reads and deletions pass through unlogged, so an empty log means that nothing was set and
    // nothing was flushed.
    int GetInt(const std::string& key, int defaultValue) override { return _inner.GetInt(key, defaultValue); }
    void SetInt(const std::string& key, int value) override {
        _log.push_back("set " + key);
        _inner.SetInt(key, value);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        return _inner.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        _log.push_back("set " + key);
        _inner.SetString(key, value);
    }
    bool HasKey(const std::string& key) override { return _inner.HasKey(key); }
    void DeleteKey(const std::string& key) override { _inner.DeleteKey(key); }
    void DeleteAll() override { _inner.DeleteAll(); }
    // Only the moment of the call matters here: the inner store is not flushed, as its values live
    // in memory anyway.
    void Save() override { _log.push_back("save"); }

    // Handed out as a mutable reference so that a test can clear what its own preparation logged.
    std::vector<std::string>& Log() { return _log; }

  private:
    engine::MemoryPreferenceStore _inner;
    std::vector<std::string> _log;
};

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { Registry::Use(&store); }
    // Has to run while the store member is still alive, because Registry holds a pointer to it.
    void TearDown() override { Registry::Use(nullptr); }

    // A new session over the same saved data, as after a restart.
    void Relaunch() { Registry::Use(&store); }

    static ScriptableLevelSetConfig LevelSet(int count, int randomStartLevel) {
        ScriptableLevelSetConfig set;
        // The levels stay at their defaults, since the random cycle depends only on how many there
        // are and where it starts.
        set.LevelConfigs(std::vector<ScriptableLevelConfig>(count));
        set.RandomStartLevel(randomStartLevel);
        return set;
    }

    RecordingStore store;
};

// An empty store answers with each getter's default. The high score of -1 is also the floor for
// damaged values, while the other numbers checked here start at 0 or 1.
TEST_F(RegistryTest, FirstLaunchDefaults) {
    EXPECT_EQ(Registry::CoinCount(), 0);
    EXPECT_EQ(Registry::LevelNo(), 0);
    EXPECT_EQ(Registry::StageNo(), 0);
    EXPECT_EQ(Registry::HighScore(), -1);
    EXPECT_TRUE(Registry::SoundOn());
    EXPECT_TRUE(Registry::MusicOn());
    EXPECT_TRUE(Registry::VibrationOn());
    EXPECT_EQ(Registry::HammerBoosterCount(), 1);
    EXPECT_EQ(Registry::ColorfulBoosterCount(), 1);
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::Hammer), 1);
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::ColorfulPaint), 1);
    EXPECT_FALSE(Registry::ColorRefInfoShowed());
    EXPECT_FALSE(Registry::BlackBlockInfoShowed());
    for (int t = 0; t <= 5; ++t)
        EXPECT_FALSE(Registry::IsTutorialCompleted(TutorialType(t))) << t;
    EXPECT_EQ(Registry::ScreenshotIndex(), 0);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType(b)), 1);
    EXPECT_EQ(Registry::RandomisedLevels(), "");
    // Reading never writes.
    EXPECT_TRUE(store.Log().empty());
}

// The keys are written out as literals here instead of taken from Registry. Changing a key
// constant then fails this test, as it should: values in existing saves would no longer be found
// under the new name.
TEST_F(RegistryTest, EverySetterWritesItsKeyTextAndFlushesAtOnce) {
    struct Case {
        const char* key;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they reach the store through the static Registry.
        void (*write)();
    };
    const Case cases[] = {
        {"CoinCountKey", [] { Registry::CoinCount(12); }},
        {"LevelNoKey", [] { Registry::LevelNo(3); }},
        {"StageNoKey", [] { Registry::StageNo(2); }},
        {"HighScore", [] { Registry::HighScore(99); }},
        {"SoundKey", [] { Registry::SoundOn(false); }},
        {"MusicKey", [] { Registry::MusicOn(false); }},
        {"VibrationKey", [] { Registry::VibrationOn(false); }},
        {"HammerBoosterCountKey", [] { Registry::SetBoosterCount(BoosterType::Hammer, 4); }},
        {"ColorfulBoosterCountKey", [] { Registry::SetBoosterCount(BoosterType::ColorfulPaint, 5); }},
        {"ColorRefInfoPanelShowedKey", [] { Registry::ColorRefInfoShowed(true); }},
        {"BlackBlockTutorialShowedKey", [] { Registry::BlackBlockInfoShowed(true); }},
        {"PlacementTutorialKey", [] { Registry::SetTutorialComplete(TutorialType::Placement); }},
        {"MergeTutorialKey", [] { Registry::SetTutorialComplete(TutorialType::Merge); }},
        {"Merge2TutorialKey", [] { Registry::SetTutorialComplete(TutorialType::Merge2); }},
        {"ColorSumTutorialKey", [] { Registry::SetTutorialComplete(TutorialType::ColorSum); }},
        {"HammerBoosterTutorialKey", [] { Registry::SetTutorialComplete(TutorialType::HammerBooster); }},
        {"BrushBoosterTutorialKey", [] { Registry::SetTutorialComplete(TutorialType::BrushBooster); }},
        {"ScreenShotIndexKey", [] { Registry::ScreenshotIndex(7); }},
        {"IncrementalButtonLevelKey",
         [] { Registry::SetIncrementalLevel(IncrementalButtonType::Income, 2); }},
        {"RandomLevelsKey", [] { Registry::RandomisedLevels("4,5"); }},
    };
    for (const auto& c : cases) {
        // Clearing before each write leaves just this setter's entries in the log.
        store.Log().clear();
        c.write();
        // The exact list demands one write followed by one flush. A second write, a missing flush
        // or a flush before the write all fail.
        EXPECT_EQ(store.Log(), (std::vector<std::string>{std::string("set ") + c.key, "save"})) << c.key;
    }
    // Read after all the setters have run, so a setter that overwrote another one's key would show
    // up here.
    EXPECT_EQ(Registry::CoinCount(), 12);
    EXPECT_EQ(Registry::HighScore(), 99);
    EXPECT_EQ(Registry::HammerBoosterCount(), 4);
    EXPECT_EQ(Registry::ColorfulBoosterCount(), 5);
    for (int t = 0; t <= 5; ++t)
        EXPECT_TRUE(Registry::IsTutorialCompleted(TutorialType(t))) << t;
}

TEST_F(RegistryTest, BooleansAreStoredAsOneAndZeroAndReadAsAboveZero) {
    Registry::SoundOn(false);
    // The default of -5 is never stored by a flag, so it would reveal a missing key, which a
    // default of 0 would hide.
    EXPECT_EQ(store.GetInt("SoundKey", -5), 0);
    Registry::ColorRefInfoShowed(true);
    EXPECT_EQ(store.GetInt("ColorRefInfoPanelShowedKey", -5), 1);

    // Info flags use a plain test for above zero: 2 is true and -1 is false. The settings'
    // switches differ, as they read -1 as on.
    store.SetInt("ColorRefInfoPanelShowedKey", 2);
    EXPECT_TRUE(Registry::ColorRefInfoShowed());
    store.SetInt("ColorRefInfoPanelShowedKey", -1);
    EXPECT_FALSE(Registry::ColorRefInfoShowed());
}

// The settings' switches keep their keys (older saves hold SoundKey and VibrationKey); anything but 0 or 1
// stored under one reads as on, the default, and a new session says so once.
TEST_F(RegistryTest, SwitchesRoundTripAndReadDamagedValuesAsOn) {
    struct Switch {
        const char* key;
        bool (*read)();
        void (*write)(bool);
    };
    const Switch switches[] = {
        {"SoundKey", [] { return Registry::SoundOn(); }, [](bool v) { Registry::SoundOn(v); }},
        {"MusicKey", [] { return Registry::MusicOn(); }, [](bool v) { Registry::MusicOn(v); }},
        {"VibrationKey", [] { return Registry::VibrationOn(); }, [](bool v) { Registry::VibrationOn(v); }}};
    for (const Switch& sw : switches) {
        SCOPED_TRACE(sw.key);
        // Covers the change in both directions and ends at off, so the check of the other switches
        // below runs while this one differs from them.
        for (bool value : {false, true, false}) {
            sw.write(value);
            // Starting a new session before the read makes the value come from the saved data
            // instead of anything kept in memory.
            Relaunch();
            EXPECT_EQ(sw.read(), value);
        }
        // The other switches keep theirs.
        for (const Switch& other : switches) {
            // Comparing the pointers is enough, as both loops walk the same array and equal
            // pointers mean the same element.
            if (other.key == sw.key) continue;
            EXPECT_TRUE(other.read()) << other.key;
        }
        sw.write(true);

        // The last row is a valid value and expects silence, which shows that the message depends
        // on the damage and not on opening the store.
        const struct {
            int stored;
            const char* said;  // null: nothing said
        } damaged[] = {
            {2, "= 2"}, {-1, "= -1"}, {INT_MIN, "= -2147483648"}, {INT_MAX, "= 2147483647"}, {1, nullptr}};
        for (const auto& d : damaged) {
            store.SetInt(sw.key, d.stored);
            // The capture starts before the relaunch, so a message is caught whether it comes on
            // opening or at the first read. The two reads that follow check that it is not
            // repeated.
            testing::internal::CaptureStderr();
            Relaunch();
            EXPECT_TRUE(sw.read()) << d.stored;
            EXPECT_TRUE(sw.read()) << d.stored;
            const std::string said = testing::internal::GetCapturedStderr();
            if (d.said) {
                EXPECT_NE(said.find(std::string(sw.key) + " " + d.said), std::string::npos) << said;
                // Each message ends in a newline, so one newline means one message despite the two
                // reads.
                EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            } else {
                EXPECT_EQ(said, "");
            }
        }
        // Text was never written by the game: told with the other wrong kinds, read as on.
        store.SetString(sw.key, "off");
        testing::internal::CaptureStderr();
        Relaunch();
        EXPECT_TRUE(sw.read());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(sw.key), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Text left under this key would be reported again at the next switch's relaunch and spoil
        // its count of lines. Without the key the switch is back at its default of on, which the
        // check of the others relies on.
        store.DeleteKey(sw.key);
    }
}

// ChangeSlots is a valid booster type without a key of its own. Setting it is ignored silently, so
// a caller cannot tell from the call that nothing was stored.
TEST_F(RegistryTest, ChangeSlotsHasNoStockAndWritesNothing) {
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::ChangeSlots), 0);
    Registry::SetBoosterCount(BoosterType::ChangeSlots, 9);
    EXPECT_TRUE(store.Log().empty());
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::ChangeSlots), 0);
}

// The value 17 lies outside the known types. The setter must not write under some other type's
// key, and the getter answers false instead of failing.
TEST_F(RegistryTest, UnknownTutorialTypeIsNeverCompletedAndWritesNothing) {
    Registry::SetTutorialComplete(TutorialType(17));
    EXPECT_TRUE(store.Log().empty());
    EXPECT_FALSE(Registry::IsTutorialCompleted(TutorialType(17)));
}

// One text holds all four levels in the order Range, Damage, FireRate, Income. Changing Damage
// from 1 to 2 rewrites the whole text, so the other three have to be carried over.
TEST_F(RegistryTest, IncrementalLevelsReadTheStoredTextAndRewriteAllFour) {
    store.SetString("IncrementalButtonLevelKey", "2,1,1,3");
    EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType::Range), 2);
    EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType::Damage), 1);
    EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType::FireRate), 1);
    EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType::Income), 3);
    Registry::SetIncrementalLevel(IncrementalButtonType::Damage, 2);
    EXPECT_EQ(store.GetString("IncrementalButtonLevelKey", ""), "2,2,1,3");
}

TEST_F(RegistryTest, SettingAnIncrementalLevelFirstKeepsTheOtherStoredLevels) {
    store.SetString("IncrementalButtonLevelKey", "2,1,1,3");
    // No getter has run yet, so the setter itself has to load the stored text first. Starting from
    // defaults would write "1,1,4,1" and lose the levels 2 and 3.
    Registry::SetIncrementalLevel(IncrementalButtonType::FireRate, 4);
    EXPECT_EQ(store.GetString("IncrementalButtonLevelKey", ""), "2,1,4,3");
}

// The texts cover too few pieces, pieces that are not numbers, a wrong separator and a number too
// large for an int. One bad piece rejects the whole text: in "2,1,x,3" even Range reads as 1, not
// as the 2 before the bad piece.
TEST_F(RegistryTest, IncrementalTextTheGameNeverWritesReadsAsTheDefault) {
    for (const char* text :
         {"", "   ", "2,3", "1,1,1", "a,b,c,d", "2,1,x,3", "2;1;1;3", "99999999999,1,1,1"}) {
        // Drops the levels parsed in the previous round. Parsing waits for the first access, which
        // is why the text may be stored after this call.
        Relaunch();
        store.SetString("IncrementalButtonLevelKey", text);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType(b)), 1) << text;
        // After a rejected text the write starts from four levels of 1, so nothing of the damaged
        // text survives in the saved value.
        Registry::SetIncrementalLevel(IncrementalButtonType::Range, 2);
        EXPECT_EQ(store.GetString("IncrementalButtonLevelKey", ""), "2,1,1,1") << text;
    }
    // Empty pieces are dropped, as when splitting.
    Relaunch();
    // Dropping the empty pieces leaves 4, 5, 6 and 7, just the four that are needed.
    store.SetString("IncrementalButtonLevelKey", ",4,,5,6,7,");
    EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType::Range), 4);
    EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType::Income), 7);
}

TEST_F(RegistryTest, FirstCycleOfTwentyLevelsFromLevelTen) {
    engine::Random::InitState(5);
    // Twenty levels starting at level 10 give the indices 9 to 19, eleven in all: 9 to 18 in
    // shuffled order, then 19 at the end.
    const auto set = LevelSet(20, 10);
    const int head = Registry::GetRandomLevel(set);

    const std::string stored = store.GetString("RandomLevelsKey", "");
    std::vector<int> cycle;
    // When no comma is left, the end of the text stands in for it. The last piece is then taken,
    // and start moves to one past the size, which ends the loop.
    for (std::size_t start = 0; start <= stored.size();) {
        const auto comma = std::min(stored.find(',', start), stored.size());
        cycle.push_back(std::stoi(stored.substr(start, comma - start)));
        start = comma + 1;
    }
    ASSERT_EQ(cycle.size(), 11u) << stored;
    EXPECT_EQ(head, cycle.front());
    EXPECT_EQ(cycle.back(), 19);
    std::vector<int> shuffled(cycle.begin(), cycle.end() - 1), expected(10);
    std::iota(expected.begin(), expected.end(), 9);
    // The seed is fixed, so this outcome does not vary between runs; it fails if the indices are
    // merely listed without a shuffle.
    EXPECT_NE(shuffled, expected) << "drawn in order";
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, expected);

    // Same seed, same cycle.
    store.SetString("RandomLevelsKey", "");
    // Drops the queue held in memory. Otherwise the next call would answer from it and draw
    // nothing, leaving the stored text empty.
    Relaunch();
    engine::Random::InitState(5);
    Registry::GetRandomLevel(set);
    EXPECT_EQ(store.GetString("RandomLevelsKey", ""), stored);
}

TEST_F(RegistryTest, StoredCycleIsReplayedAndPoppedToEmptyThenRedrawn) {
    const auto set = LevelSet(20, 10);
    store.SetString("RandomLevelsKey", "5,3,9");
    EXPECT_EQ(Registry::GetRandomLevel(set), 5);
    // Getting a level only looks at the head, so repeated calls agree until RemoveOneRandomLevel
    // moves the queue on.
    EXPECT_EQ(Registry::GetRandomLevel(set), 5);
    EXPECT_EQ(store.GetString("RandomLevelsKey", ""), "5,3,9");  // a stored queue is not rewritten

    Registry::RemoveOneRandomLevel();
    EXPECT_EQ(store.GetString("RandomLevelsKey", ""), "3,9");
    Relaunch();  // the queue survives a restart
    EXPECT_EQ(Registry::GetRandomLevel(set), 3);
    Registry::RemoveOneRandomLevel();
    Registry::RemoveOneRandomLevel();
    // The default "x" tells a stored empty text from a missing key: an emptied queue is saved as
    // empty and not deleted.
    EXPECT_EQ(store.GetString("RandomLevelsKey", "x"), "");

    const int head = Registry::GetRandomLevel(set);
    EXPECT_GE(head, 9);
    EXPECT_LE(head, 19);
    const std::string next = store.GetString("RandomLevelsKey", "");
    // Ten commas mean eleven entries, a complete new cycle.
    EXPECT_EQ(std::count(next.begin(), next.end(), ','), 10) << next;
}

// Removal works on the queue loaded in this session and does not load one itself. A level has to
// be fetched first, or the stored head stays in place.
TEST_F(RegistryTest, RemovingWithoutALoadedCycleDoesNothing) {
    store.SetString("RandomLevelsKey", "5,3,9");
    // The preparation above was logged too and would hide whether the removal wrote anything.
    store.Log().clear();
    Registry::RemoveOneRandomLevel();
    EXPECT_TRUE(store.Log().empty());
    EXPECT_EQ(store.GetString("RandomLevelsKey", ""), "5,3,9");
}

TEST_F(RegistryTest, UnusableStoredCycleIsReplacedByANewOne) {
    // Whitespace counts as empty; the rest is text the game never writes, or a queue from a longer level set.
    for (const char* text : {"  \t ", "5,x,9", "5 9", "-1,4", "4,20", "99999999999"}) {
        Relaunch();
        store.SetString("RandomLevelsKey", text);
        const int head = Registry::GetRandomLevel(LevelSet(20, 10));
        // One unusable piece discards the whole queue. In "4,20" the 4 is a valid index, but 20 is
        // past the last index of 19, so the head has to come from a new cycle over 9 to 19.
        EXPECT_GE(head, 9) << text;
        EXPECT_LE(head, 19) << text;
        EXPECT_NE(store.GetString("RandomLevelsKey", ""), text);
    }
    // Pieces with spaces around them are still numbers.
    Relaunch();
    store.SetString("RandomLevelsKey", " 7 , 8 ");
    // Index 7 lies below the start of a new cycle, which is 9, and is still replayed: a stored
    // entry has to name an existing level, not one that would be drawn today.
    EXPECT_EQ(Registry::GetRandomLevel(LevelSet(20, 10)), 7);
}

// Starting at level 8 of 8 leaves nothing to shuffle, so the cycle is the single index 7.
TEST_F(RegistryTest, RandomStartAtTheLastLevelCyclesOnlyTheLastLevel) {
    const auto set = LevelSet(8, 8);
    EXPECT_EQ(Registry::GetRandomLevel(set), 7);
    EXPECT_EQ(store.GetString("RandomLevelsKey", ""), "7");
    // A start below 1 would put negative indices into the cycle.
    Relaunch();
    store.SetString("RandomLevelsKey", "");
    Registry::GetRandomLevel(LevelSet(6, -3));
    // A minus sign anywhere in the text would mean a negative index, which this search finds
    // without splitting the text.
    const std::string clamped = store.GetString("RandomLevelsKey", "");
    EXPECT_EQ(clamped.find('-'), std::string::npos) << clamped;
}

TEST_F(RegistryTest, WritingTheQueueTextReplacesTheCachedCycle) {
    const auto set = LevelSet(20, 10);
    store.SetString("RandomLevelsKey", "5,3,9");
    EXPECT_EQ(Registry::GetRandomLevel(set), 5);
    // The setter has to replace the queue in memory as well as the stored text; otherwise the next
    // call would still answer 5.
    Registry::RandomisedLevels("12,13");
    EXPECT_EQ(Registry::GetRandomLevel(set), 12);
}

}  // namespace

namespace {

// Stored numbers out of range (a hand-edited or damaged save) read inside their range, so no sum the game
// makes of them can overflow: a level below 1 reads as level 1, counts are never negative.
struct StoredCase {
    const char* key;
    int stored;
    // The getters share their names with the setters. This pointer type, with no parameter and an
    // int result, is what makes &Registry::LevelNo in the table pick the getter.
    int (*read)();
    int expected;
};

// RegistryTest already derives from the test base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class StoredRangeTable : public RegistryTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRangeTable, ReadsInsideTheRange) {
    const StoredCase& c = GetParam();
    // Written straight to the store, because the Registry setters would bring the number into
    // range before it was saved.
    store.SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " stored as " << c.stored;
}

constexpr int kMax = Registry::MaxCount;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Each row names a key, the stored number, the getter and the expected result. Values inside the
// range, such as 57 and 1234, have to come back unchanged, which rules out limits that are too
// tight. Test names end in the row's index because keys repeat and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Registry, StoredRangeTable,
    ::testing::Values(StoredCase{Registry::LevelNoKey, -3, &Registry::LevelNo, 0},
                      StoredCase{Registry::LevelNoKey, kIntMin, &Registry::LevelNo, 0},
                      StoredCase{Registry::LevelNoKey, 57, &Registry::LevelNo, 57},
                      StoredCase{Registry::LevelNoKey, kIntMax, &Registry::LevelNo, kMax},
                      StoredCase{Registry::CoinCountKey, -50, &Registry::CoinCount, 0},
                      StoredCase{Registry::CoinCountKey, kIntMax, &Registry::CoinCount, kMax},
                      StoredCase{Registry::CoinCountKey, 1234, &Registry::CoinCount, 1234},
                      StoredCase{Registry::HammerBoosterCountKey, -2, &Registry::HammerBoosterCount, 0},
                      StoredCase{Registry::ColorfulBoosterCountKey, kIntMax, &Registry::ColorfulBoosterCount,
                                 kMax},
                      StoredCase{Registry::ScreenShotIndexKey, -7, &Registry::ScreenshotIndex, 0},
                      StoredCase{Registry::ScreenShotIndexKey, kIntMax, &Registry::ScreenshotIndex, kMax},
                      StoredCase{Registry::StageNoKey, -1, &Registry::StageNo, 0},
                      StoredCase{Registry::HighScoreKey, -9, &Registry::HighScore, -1},
                      StoredCase{Registry::HighScoreKey, 420, &Registry::HighScore, 420}),
    [](const auto& info) { return std::string(info.param.key) + "_" + std::to_string(info.index); });

// The first two checks look into the store itself, since a getter would bound the number again and
// hide an unbounded write.
TEST_F(RegistryTest, WritesAreBoundedAsReadsAre) {
    Registry::CoinCount(-5);
    EXPECT_EQ(store.GetInt(Registry::CoinCountKey, 99), 0);
    Registry::LevelNo(kIntMax);
    EXPECT_EQ(store.GetInt(Registry::LevelNoKey, 0), kMax);
    Registry::SetBoosterCount(BoosterType::Hammer, -1);
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::Hammer), 0);
}

// A number that fits an int but lies out of range is corrected on its own: "3,-2147483648,2,0"
// keeps the 3 and the 2 and raises the others to 1. This differs from a piece that cannot be read
// as an int, which resets all four.
TEST_F(RegistryTest, UpgradeLevelsReadAsAtLeastOne) {
    struct Case {
        const char* text;
        int levels[4];
    };
    const Case cases[] = {{"-4,0,1,1", {1, 1, 1, 1}},
                          {"3,-2147483648,2,0", {3, 1, 2, 1}},
                          {"2147483647,5,1,1", {Registry::MaxUpgradeLevel, 5, 1, 1}}};
    for (const Case& c : cases) {
        Relaunch();
        store.SetString(Registry::IncrementalButtonLevelKey, c.text);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType(b)), c.levels[b]) << c.text;
    }
    // Damage was 5 in the last text of the loop, so a 1 here can come only from bounding the -3.
    Registry::SetIncrementalLevel(IncrementalButtonType::Damage, -3);
    EXPECT_EQ(Registry::GetIncrementalLevel(IncrementalButtonType::Damage), 1);
}

}  // namespace

// A whole-number key holding text (or a text key holding a number) is said once on opening and reads as
// its default.
TEST(RegistryKinds, ValuesOfTheWrongKindAreReportedOnceAndReadAsDefaults) {
    // Filled before Registry sees it, because the kinds are checked on opening. The fixture is not
    // used here, as it would open an empty store first.
    engine::MemoryPreferenceStore store;
    store.SetString(Registry::LevelNoKey, "17");
    store.SetInt(Registry::RandomLevelsKey, 3);
    store.SetInt(Registry::CoinCountKey, 40);
    testing::internal::CaptureStderr();
    Registry::Use(&store);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Both keys are named in the same message, separated by a comma, which is why a single line is
    // expected for two wrong values.
    EXPECT_NE(err.find("LevelNoKey, RandomLevelsKey"), std::string::npos) << err;
    EXPECT_EQ(err.find("CoinCountKey"), std::string::npos) << err;
    EXPECT_EQ(Registry::LevelNo(), 0);
    EXPECT_EQ(Registry::CoinCount(), 40);
    // The store is local to this test, so Registry must let go of it before the scope ends.
    Registry::Use(nullptr);
}
