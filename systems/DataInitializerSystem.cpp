/*
 * Loads saved coins and level number, records screen metrics and resets stage and combo to their
 * starting values.
 */
#include "systems/DataInitializerSystem.hpp"

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Screen.hpp"

void DataInitializerSystem::Initialize() {
    auto& data = _contexts.data;
    data.ReplaceEarning(75);
    data.ReplaceCurrency(Registry::CoinCount());
    data.ReplaceLevelNumber(Registry::LevelNo());

    const float dpi = engine::Screen::Dpi();
    data.ReplaceDpi(dpi > 0 ? dpi : 200.0f);

    // A screen that reports no height yet (minimised at start) would make the width infinite.
    const float width = float(engine::Screen::Width());
    // Width is rescaled to a height of 1920: 1080 by 2400 gives 1080 / 1.25 = 864.
    const float height = float(engine::Screen::Height());
    const float scaledWidth = height > 0 ? width / (height / 1920.0f) : 1080.0f;
    data.ReplaceScreenSize({scaledWidth, 1920.0f});

    _contexts.level.ReplaceLevelStage(Stage::MainMenu);

    auto& game = _contexts.game;
    // ComboTimerSystem does nothing until both counter and timer exist.
    game.ReplaceComboCounter(0);
    game.ReplaceComboTimer(0);
    game.ReplaceComboColor({});
}
