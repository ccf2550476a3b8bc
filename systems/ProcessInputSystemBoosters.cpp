// Aiming the hammer and the brush, and opening coin-locked tiles, from a pointer press.
#include "config/Registry.hpp"
#include "config/TutorialConfig.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/Extentions.hpp"
#include "systems/ProcessInputSystem.hpp"
#include "views/BoosterTool.hpp"
#include "views/TileBehaviour.hpp"

void ProcessInputSystem::UseBooster(const InputComponent& input) {
    GameContext& game = _contexts.game;
    if (!game.hasBoosterUse()) return;
    const BoosterType type = game.boosterUse().BoosterType;
    if (type != BoosterType::Hammer && type != BoosterType::ColorfulPaint) return;
    // One tool of a type is in the air at a time: a second aim waits, still armed, nothing spent.
    if (ContextExtension::GetTileWithBoosterType(_contexts, type) || BoosterTool::IsAnimating(type)) return;

    GameEntity* tile = TileUnderPointer(input.MousePosition);
    if (!tile) return;

    const TutorialStep* step = RunningTutorialStep();
    const bool boosterStep =
        step && (step->Type == TutorialType::HammerBooster || step->Type == TutorialType::BrushBooster);
    if (boosterStep) {
        const int count = PlacedCount();
        if (count < 0 || std::size_t(count) >= step->TargetTilePositions.size()) return;
        if (tile->tile().Position != step->TargetTilePositions[std::size_t(count)]) return;
    }
    // A closed lock is no target: the booster stays armed and in stock, and the lock as it was.
    if (tile->hasTarget() || tile->isLocked()) return;
    if (type == BoosterType::Hammer && tile->isEmpty() && !tile->isWooden()) {
        game.RemoveBoosterUse();
        return;
    }

    tile->ReplaceBoosterType(type);
    Registry::SetBoosterCount(type, Registry::GetBoosterCount(type) - 1);
    // The booster buttons redraw on Currency.
    if (_contexts.data.hasCurrency()) _contexts.data.ReplaceCurrency(_contexts.data.currency().Count);
    game.RemoveBoosterUse();
    if (boosterStep) {
        const TutorialType stepType = step->Type;
        game.isTutorialCompleted(true);
        Registry::SetTutorialComplete(stepType);
    }
}

void ProcessInputSystem::OpenTile(const InputComponent& input) {
    GameEntity* tile = TileUnderPointer(input.MousePosition);
    if (!tile || !tile->hasTarget() || tile->target().Type != TargetType::Money) return;
    DataContext& data = _contexts.data;
    const int coins = data.hasCurrency() ? data.currency().Count : 0;
    const int price = tile->target().OpeningValue;
    TileBehaviour* view = TileViewOf(tile);
    // The view opens the lock; without it nothing is bought.
    if (coins < price || !view) return;

    view->UnlockTarget();
    data.ReplaceCurrency(coins - price);
    Registry::CoinCount(coins - price);
    Extentions::CreateParticleEntity(_contexts, tile->position().Value, "SmokeParticle");
    if (_contexts.game.hasBoosterUse()) _contexts.game.RemoveBoosterUse();
}
