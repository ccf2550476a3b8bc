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
// Bounds on numbers that feed score, coin and price arithmetic: a whole game's sums stay far inside an int.
inline constexpr int MaxCubeScore = 1000;
inline constexpr int MaxTargetScore = 1'000'000;
inline constexpr int MaxPrice = 1'000'000;
inline constexpr int MaxComboCount = 1000;
inline constexpr int MaxOpeningLevel = 100'000;
// Board geometry in world units: the camera frames the board, so far-off or tiny values leave nothing to
// play.
inline constexpr float MaxWorldCoordinate = 20;
inline constexpr float MinTileScale = 0.2f, MaxTileScale = 5;
inline constexpr float MaxComboSeconds = 600;
inline constexpr float MaxCameraSpeed = 1000;
// Curve keys stay where their products (slopes times spans) remain finite floats.
inline constexpr float MaxCurveNumber = 1e6f;

// One file's text as JSON: at most json_text::MaxDepth deep, numbers within double range, errors naming the
// line and column.
nlohmann::json ParseAssetText(const std::string& name, const std::string& text);

// level_set.json: each level's file (levels/<name>.json) and the node naming it, and the first level of
// the replay cycle, checked against the number of levels.
struct LevelSetEntries {
    std::vector<std::string> files;
    std::vector<AssetNode> nodes;
    int randomStartLevel = 1;
};
LevelSetEntries ReadLevelSetEntries(const AssetNode& root);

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
