/*
 * Guards the order in which systems run in a frame. The schedule's numbers are checked against a
 * fixed list of names, then the system lists are built to confirm that they hold as many systems
 * as the schedule has entries. A system that is added, renamed or moved has to agree with both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/Contexts.hpp"
#include "game/Schedule.hpp"
#include "game/SystemLists.hpp"

namespace {

// The full frame, in order. Entries appear in the table as their systems are built; whatever exists must
// keep this order.
const std::vector<std::string> kFrame = {
    "DataInitializerSystem", "LevelAdjustmentSystem",  "InputSystem",
    "ProcessInputSystem",    "DoActionSystem",         "DoMoveSystem",
    "DoScaleSystem",         "DoShakeSystem",          "HapticTimerSystem",
    "BlockGenerateSystem",   "AddViewSystem",          "RemoveViewSystem",
    "LevelStageSystem",      "LevelAnalyticsSystem",   "LevelProgressSystem",
    "CurrencySaveSystem",    "IncrementChangedSystem", "AdjustLevelSystem",
    "PlayHapticSystem",      "BlockExplodeSystem",     "ComboTimerSystem",
    "GameEventSystems",      "DataEventSystems",       "LevelEventSystems",
    "UIEventSystems",        "GameCleanupSystems",     "AnalyticsCleanupSystems",
    "HapticCleanupSystems"};

TEST(Schedule, UpdateEntriesKeepTheFrameOrder) {
    int previous = 0;
    for (const auto& entry : UpdateSchedule()) {
        // Numbers count from 1, so "InputSystem" must carry 3. These two checks stop the test
        // before a bad number is used as an index.
        ASSERT_GE(entry.number, 1);
        ASSERT_LE(entry.number, int(kFrame.size()));
        EXPECT_EQ(kFrame[std::size_t(entry.number - 1)], entry.name);
        // Strictly greater rejects repeats as well as wrong order, while gaps are allowed.
        EXPECT_GT(entry.number, previous) << entry.name;
        previous = entry.number;
    }
}

TEST(Schedule, ListsBuildOneSystemPerEntry) {
    // Installs fresh contexts before the reference is taken, so state from another test cannot
    // reach the systems built here.
    Contexts::sharedInstance(std::make_unique<Contexts>());
    auto& contexts = Contexts::sharedInstance();
    UpdateSystems update(contexts);
    LateUpdateSystems late(contexts);
    EXPECT_EQ(update.systems().size(), UpdateSchedule().size());
    EXPECT_EQ(late.systems().size(), LateUpdateSchedule().size());
    EXPECT_NE(DescribeSchedule().find("GameEventSystems"), std::string::npos);
}

}  // namespace
