/*
 * Holds the frame's order as three constant tables and prints them as text. Each entry pairs a
 * system's description with a function that creates it, and the system lists walk the tables to
 * create their systems, so the order of entries is the order in which systems run. The tables hold
 * no systems and no contexts; each walk makes new systems for the contexts passed in. The printout
 * reads the same tables and so follows a reordering by itself, but the number in an entry is typed
 * by hand.
 */
#include "game/Schedule.hpp"

#include <fmt/format.h>

#include "ecs/AnalyticsEventSystems.hpp"
#include "ecs/Contexts.hpp"
#include "ecs/DataEventSystems.hpp"
#include "ecs/GameEventSystems.hpp"
#include "ecs/HapticEventSystems.hpp"
#include "ecs/LevelEventSystems.hpp"
#include "ecs/UIEventSystems.hpp"
#include "systems/AdjustLevelSystem.hpp"
#include "systems/BlockExplodeSystem.hpp"
#include "systems/BlockGenerateSystem.hpp"
#include "systems/ComboTimerSystem.hpp"
#include "systems/CurrencySaveSystem.hpp"
#include "systems/DataInitializerSystem.hpp"
#include "systems/DelayedDestroySystem.hpp"
#include "systems/DoActionSystem.hpp"
#include "systems/DoMoveSystem.hpp"
#include "systems/DoScaleSystem.hpp"
#include "systems/DoShakeSystem.hpp"
#include "systems/HapticTimerSystem.hpp"
#include "systems/IncrementChangedSystem.hpp"
#include "systems/InputSystem.hpp"
#include "systems/LevelAdjustmentSystem.hpp"
#include "systems/LevelAnalyticsSystem.hpp"
#include "systems/LevelProgressSystem.hpp"
#include "systems/LevelStageSystem.hpp"
#include "systems/PlayHapticSystem.hpp"
#include "systems/ProcessInputSystem.hpp"
#include "views/AddViewSystem.hpp"
#include "views/CameraOffsetSystem.hpp"
#include "views/RemoveViewSystem.hpp"

namespace {

// Gives each entry a plain function pointer, so a table needs no captured state. T must derive
// from ISystem and be constructible from Contexts&; a system that wants anything else needs its
// own function with this signature.
template <class T>
std::unique_ptr<ecs::ISystem> Make(Contexts& contexts) {
    return std::make_unique<T>(contexts);
}

}  // namespace

// Reads like the frame itself: input, timed requests, generation, views, flow, scoring, events, cleanup.
// A change made before entry 22 reaches views and UI in the same frame.
const std::vector<ScheduleEntry>& UpdateSchedule() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Position decides, not the number: a new entry in the middle means renumbering those
    // after it and the entry 22 named above. A reactive system acts in the same frame only on
    // changes made before its turn; a stage set at entry 20 reaches entry 13 in the next frame.
    // The cleanup entries work in the separate pass after every execute, so an entity flagged in
    // this frame still exists while events 22 to 25 go out.
    static const std::vector<ScheduleEntry> schedule = {
        {1, "DataInitializerSystem", "initialize", "seeds the data, level and game singletons",
         Make<DataInitializerSystem>},
        {2, "LevelAdjustmentSystem", "reactive", "clears the board, restarts, builds the level",
         Make<LevelAdjustmentSystem>},
        {3, "InputSystem", "execute", "turns the pointer, keys and pad into the Input component", Make<InputSystem>},
        {4, "ProcessInputSystem", "reactive", "picks, drags, drops and places blocks; boosters; tiles",
         Make<ProcessInputSystem>},
        {5, "DoActionSystem", "execute", "counts down and fires delayed actions", Make<DoActionSystem>},
        {6, "DoMoveSystem", "execute", "moves positions toward their targets", Make<DoMoveSystem>},
        {7, "DoScaleSystem", "execute", "moves scales toward their targets", Make<DoScaleSystem>},
        {8, "DoShakeSystem", "execute", "shakes positions for a duration", Make<DoShakeSystem>},
        {9, "HapticTimerSystem", "execute", "counts the haptic cool-down down", Make<HapticTimerSystem>},
        {10, "BlockGenerateSystem", "execute", "refills the generation slots, switches them",
         Make<BlockGenerateSystem>},
        {11, "AddViewSystem", "reactive", "creates views of entities given an Asset", Make<AddViewSystem>},
        {12, "RemoveViewSystem", "reactive", "gives back views whose View was removed",
         Make<RemoveViewSystem>},
        {13, "LevelStageSystem", "reactive", "raises the analytics flag of a new stage",
         Make<LevelStageSystem>},
        {14, "LevelAnalyticsSystem", "reactive", "reports level events to analytics",
         Make<LevelAnalyticsSystem>},
        {15, "LevelProgressSystem", "reactive", "advances and saves the level number on a win",
         Make<LevelProgressSystem>},
        {16, "CurrencySaveSystem", "reactive", "saves the coin count", Make<CurrencySaveSystem>},
        {17, "IncrementChangedSystem", "reactive", "hears upgrade-level changes",
         Make<IncrementChangedSystem>},
        {18, "AdjustLevelSystem", "reactive", "selects the level configuration of the level number",
         Make<AdjustLevelSystem>},
        {19, "PlayHapticSystem", "reactive", "plays haptic requests behind a cool-down",
         Make<PlayHapticSystem>},
        {20, "BlockExplodeSystem", "reactive", "explodes and scores after a placement; combo, win, fail",
         Make<BlockExplodeSystem>},
        {21, "ComboTimerSystem", "execute", "lets a running combo expire", Make<ComboTimerSystem>},
        {22, "GameEventSystems", "list", "game-context change events to views and UI",
         Make<GameEventSystems>},
        {23, "DataEventSystems", "list", "data-context change events", Make<DataEventSystems>},
        {24, "LevelEventSystems", "list", "level-stage change events", Make<LevelEventSystems>},
        {25, "UIEventSystems", "list", "UI-context change events", Make<UIEventSystems>},
        {26, "GameCleanupSystems", "list (cleanup)", "destroys flagged game entities",
         Make<GameCleanupSystems>},
        {27, "AnalyticsCleanupSystems", "list (cleanup)", "destroys flagged analytics entities",
         Make<AnalyticsCleanupSystems>},
        {28, "HapticCleanupSystems", "list (cleanup)", "destroys flagged haptic entities",
         Make<HapticCleanupSystems>},
    };
    return schedule;
}

const std::vector<ScheduleEntry>& FixUpdateSchedule() {
    // The fixed step only sets a flag; entry 26 of the update list destroys the game entity in its
    // cleanup pass. Since fixed steps come before the update pass, an entity whose delay runs out
    // is gone by the end of the same frame.
    static const std::vector<ScheduleEntry> schedule = {
        {1, "DelayedDestroySystem", "execute", "flags Destroyed when the delay runs out",
         Make<DelayedDestroySystem>},
    };
    return schedule;
}

const std::vector<ScheduleEntry>& LateUpdateSchedule() {
    // Numbers start again at 1 in this list. The offset system must stay ahead of the event
    // system, which would otherwise report its change one frame late.
    static const std::vector<ScheduleEntry> schedule = {
        {1, "CameraOffsetSystem", "execute", "holds the camera offset at zero while a Player exists",
         Make<CameraOffsetSystem>},
        // Its own instance, so a camera-offset change made in the late pass reaches the camera this frame.
        {2, "CameraOffsetEventSystem", "reactive", "camera-offset events of the late pass",
         Make<CameraOffsetEventSystem>},
    };
    return schedule;
}

std::string DescribeSchedule() {
    std::string out;
    // Columns are padded, not cut: BlockGenerateSystem has 19 letters and gets 15 spaces to fill
    // 34. A name longer than that would push the rest of its row to the right.
    auto table = [&out](const char* title, const std::vector<ScheduleEntry>& entries) {
        out += fmt::format("{}\n", title);
        for (const auto& e : entries)
            out += fmt::format("  {:>2}  {:<34} {:<16} {}\n", e.number, e.name, e.kind, e.role);
    };
    table("UpdateSystems (every rendered frame, then its cleanup pass)", UpdateSchedule());
    table("FixUpdateSystems (every fixed step, before the frame's update pass)", FixUpdateSchedule());
    table("LateUpdateSystems (after all frame work)", LateUpdateSchedule());
    return out;
}
