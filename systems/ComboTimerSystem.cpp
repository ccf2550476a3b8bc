/*
 * Runs the combo timer down during the game stage and resets the combo's count and colour when it
 * ends.
 */
#include "systems/ComboTimerSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Time.hpp"

void ComboTimerSystem::Execute() {
    LevelContext& level = _contexts.level;
    GameContext& game = _contexts.game;
    if (!level.hasLevelStage() || level.levelStage().Stage != Stage::GameStage) return;
    if (!game.hasComboCounter() || !game.hasComboTimer()) return;
    if (game.comboCounter().Value < 2 || game.comboTimer().Value <= 0.0f) return;

    float t = game.comboTimer().Value - engine::Time::DeltaTime();
    if (t <= 0.0f) {
        game.ReplaceComboCounter(0);
        game.ReplaceComboColor({});
        // Stored as exactly zero, which the guard above treats as stopped.
        t = 0.0f;
    }
    game.ReplaceComboTimer(t);
}
