#pragma once
// From one asset file's JSON to its asset, every field checked; used by the asset loader.

#include <string>
#include <vector>

#include "config/AssetJson.hpp"
#include "config/BlockConfig.hpp"
#include "config/BoosterConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/LevelSetConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/TileConfig.hpp"
#include "config/TutorialConfig.hpp"

// Largest board side a level may ask for.
inline constexpr int MaxGridSide = 20;

ScriptableLevelConfig ReadLevelConfig(const AssetNode& root);
ScriptableGameConfig ReadGameConfig(const AssetNode& root);
ScriptableBlockConfig ReadBlockConfig(const AssetNode& root);
ScriptableTileConfig ReadTileConfig(const AssetNode& root);
ScriptableParticleConfig ReadParticleConfig(const AssetNode& root);
ScriptableBoosterConfig ReadBoosterConfig(const AssetNode& root);
// Steps are checked against the levels they run on; levelFiles names each level's file for messages.
ScriptableTutorialConfig ReadTutorialConfig(const AssetNode& root, const ILevelSetConfig& levelSet,
                                            const std::vector<std::string>& levelFiles,
                                            const IBoosterConfig& boosters);
