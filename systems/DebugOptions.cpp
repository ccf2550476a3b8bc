#include "systems/DebugOptions.hpp"

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/DebugConsole.hpp"
#include "engine/PreferenceStore.hpp"

void RegisterDebugOptions(Contexts& contexts, engine::DebugConsole& console, engine::PreferenceStore& store) {
    // Shown 1-based, as the player sees it. Numbers below 1 would index before the first level.
    console.AddProperty(
        "LevelNo", [] { return Registry::LevelNo() + 1; },
        [&contexts](int value) {
            if (value < 1) return;
            Registry::LevelNo(value - 1);
            contexts.data.ReplaceLevelNumber(value - 1);
            contexts.level.ReplaceLevelStage(Stage::Restart);
        });
    // A negative purse would make every price look affordable to nothing and stick in the save.
    console.AddProperty(
        "Coins", [] { return Registry::CoinCount(); },
        [&contexts](int value) {
            if (value < 0) return;
            Registry::CoinCount(value);
            contexts.data.ReplaceCurrency(value);
        });
    console.AddAction("ProgressGame",
                      [&contexts] { contexts.level.ReplaceLevelStage(Stage::FinishComplete); });
    console.AddAction("Restart", [&contexts] { contexts.level.ReplaceLevelStage(Stage::Restart); });
    console.AddAction("OpenCompletePanel",
                      [&contexts] { contexts.level.ReplaceLevelStage(Stage::FinishComplete); });
    console.AddAction("OpenFailPanel", [&contexts] { contexts.level.ReplaceLevelStage(Stage::FinishFail); });
    console.AddAction("ResetData", [&store] {
        store.DeleteAll();
        store.Save();
    });
}
