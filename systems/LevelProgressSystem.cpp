#include "systems/LevelProgressSystem.hpp"

#include "config/Registry.hpp"
#include "core/Saturating.hpp"
#include "systems/LevelAnalyticsSystem.hpp"

LevelProgressSystem::LevelProgressSystem(Contexts& contexts)
    : ReactiveSystem(LevelAnalyticsSystem::GetTrigger(contexts.analytics)), _contexts(contexts) {}

bool LevelProgressSystem::Filter(AnalyticsEntity*) {
    return true;
}

void LevelProgressSystem::Execute(std::vector<AnalyticsEntity*>& entities) {
    for (auto* entity : entities) {
        if (!entity->isLevelFinished()) continue;
        // The reward is saved with the win, coins first: quitting on the reward panel, or a crash between
        // the two writes, never leaves the next level saved without the coins it was won with. The panel
        // later shows the same sum landing.
        const int coins =
            _contexts.data.hasCurrency() ? _contexts.data.currency().Count : Registry::CoinCount();
        const int earning = _contexts.data.hasEarning() ? _contexts.data.earning().Value : 0;
        Registry::CoinCount(SaturatingAdd(coins, earning));
        // The won level leaves the random queue before the number moves on, so the next head is next.
        Registry::RemoveOneRandomLevel();
        Registry::LevelNo(SaturatingAdd(Registry::LevelNo(), 1));
        _contexts.data.ReplaceLevelNumber(Registry::LevelNo());
    }
}
