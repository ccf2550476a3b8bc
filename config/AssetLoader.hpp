#pragma once
// Loads and checks a whole asset folder; any fault stops loading with one AssetError.

#include <filesystem>
#include <memory>
#include <string>

#include "config/AssetError.hpp"
#include "config/ConfigBundle.hpp"

// File layout of an asset folder (see docs/assets.md).
class AssetLoader {
  public:
    static constexpr const char* LevelSetFile = "level_set.json";
    static constexpr const char* GameFile = "game.json";
    static constexpr const char* BlockFile = "block.json";
    static constexpr const char* TileFile = "tile.json";
    static constexpr const char* ParticleFile = "particle.json";
    static constexpr const char* BoosterFile = "booster.json";
    static constexpr const char* TutorialFile = "tutorial.json";
    static constexpr const char* LevelFolder = "levels";
    // Larger files are refused before parsing.
    static constexpr std::uintmax_t MaxFileBytes = 1 << 20;

    // folder is usually "<repo>/assets" or the game's --assets argument.
    static std::unique_ptr<ConfigBundle> Load(const std::filesystem::path& folder);
    // One level file on its own, for level tools; errors name the file as given.
    static ScriptableLevelConfig LoadLevel(const std::filesystem::path& file);
};
