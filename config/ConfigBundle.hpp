#pragma once
// Every configuration asset of the game, owned together; the level set owns the levels.

#include <memory>

#include "config/BlockConfig.hpp"
#include "config/BoosterConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/LevelSetConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/TileConfig.hpp"
#include "config/TutorialConfig.hpp"

// Held for the whole run; the configuration context keeps pointers into it, so it never moves.
struct ConfigBundle {
    ConfigBundle() = default;
    ConfigBundle(const ConfigBundle&) = delete;
    ConfigBundle& operator=(const ConfigBundle&) = delete;

    ScriptableLevelSetConfig levelSet;
    ScriptableGameConfig gameConfig;
    ScriptableBlockConfig blockConfig;
    ScriptableTileConfig tileConfig;
    ScriptableParticleConfig particleConfig;
    ScriptableBoosterConfig boosterConfig;
    ScriptableTutorialConfig tutorialConfig;

    // A copy for a session of its own: reading a folder again takes far longer than copying what it held.
    std::unique_ptr<ConfigBundle> Copy() const {
        auto copy = std::make_unique<ConfigBundle>();
        copy->levelSet = levelSet;
        copy->gameConfig = gameConfig;
        copy->blockConfig = blockConfig;
        copy->tileConfig = tileConfig;
        copy->particleConfig = particleConfig;
        copy->boosterConfig = boosterConfig;
        copy->tutorialConfig = tutorialConfig;
        return copy;
    }
};
