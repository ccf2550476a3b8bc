#include "game/DebugOptions.hpp"

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/DebugConsole.hpp"
#include "engine/PreferenceStore.hpp"

namespace {
bool consoleStarted = false;
}

void RegisterDebugOptions(engine::PreferenceStore& store) {
    auto& console = engine::DebugConsole::Global();
    console.AddProperty(
        "LevelNo", [] { return Registry::LevelNo() + 1; },
        [](int v) {
            auto& contexts = Contexts::sharedInstance();
            Registry::LevelNo(v - 1);
            contexts.data.ReplaceLevelNumber(v - 1);
            contexts.level.ReplaceLevelStage(Stage::Restart);
        });
    console.AddProperty(
        "Coins", [] { return Registry::CoinCount(); },
        [](int v) {
            Registry::CoinCount(v);
            Contexts::sharedInstance().data.ReplaceCurrency(v);
        });
    auto stage = [](Stage s) { return [s] { Contexts::sharedInstance().level.ReplaceLevelStage(s); }; };
    console.AddAction("ProgressGame", stage(Stage::FinishComplete));
    console.AddAction("Restart", stage(Stage::Restart));
    console.AddAction("OpenCompletePanel", stage(Stage::FinishComplete));
    console.AddAction("OpenFailPanel", stage(Stage::FinishFail));
    console.AddAction("ResetData", [&store] { store.DeleteAll(); });
}

void StartDebugConsole() {
    consoleStarted = true;
}

bool DebugConsoleStarted() {
    return consoleStarted;
}
