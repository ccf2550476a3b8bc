#pragma once
// Every configuration asset of the game, owned together; the level set owns the levels.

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
};
