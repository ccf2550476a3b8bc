#include "game/DebugOptions.hpp"

#include "config/Registry.hpp"
#include "core/Saturating.hpp"
#include "ecs/Contexts.hpp"
#include "engine/DebugConsole.hpp"
#include "engine/PreferenceStore.hpp"
#include "systems/AdjustLevelSystem.hpp"

namespace {
bool consoleStarted = false;
}

void RegisterDebugOptions(engine::PreferenceStore& store) {
    auto& console = engine::DebugConsole::Global();
    console.AddProperty(
        "LevelNo", [] { return SaturatingAdd(Registry::LevelNo(), 1); },
        [](int v) {
            // Below 1 there is no level: the index would point before the first one.
            if (v < 1) return;
            auto& contexts = Contexts::sharedInstance();
            Registry::LevelNo(v - 1);
            const int level = Registry::LevelNo();  // as bounded by the store
            contexts.data.ReplaceLevelNumber(level);
            // Now, not later this frame: the restart refills the slots from the level's own blocks.
            AdjustLevelSystem::SelectLevel(contexts, level);
            contexts.level.ReplaceLevelStage(Stage::Restart);
        });
    console.AddProperty(
        "Coins", [] { return Registry::CoinCount(); },
        [](int v) {
            // A negative purse would be saved and make every price unaffordable for good.
            if (v < 0) return;
            Registry::CoinCount(v);
            Contexts::sharedInstance().data.ReplaceCurrency(v);
        });
    auto stage = [](Stage s) { return [s] { Contexts::sharedInstance().level.ReplaceLevelStage(s); }; };
    console.AddAction("ProgressGame", stage(Stage::FinishComplete));
    console.AddAction("Restart", stage(Stage::Restart));
    console.AddAction("OpenCompletePanel", stage(Stage::FinishComplete));
    console.AddAction("OpenFailPanel", stage(Stage::FinishFail));
    console.AddAction("ResetData", [&store] {
        store.DeleteAll();
        store.Save();
    });
}

void StartDebugConsole() {
    consoleStarted = true;
}

bool DebugConsoleStarted() {
    return consoleStarted;
}
