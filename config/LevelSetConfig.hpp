#pragma once
// The authored levels in play order and how play continues past the last one.

#include <vector>

#include "config/LevelConfig.hpp"

// Read-only view of the level set.
class ILevelSetConfig {
  public:
    virtual ~ILevelSetConfig() = default;
    virtual const std::vector<ScriptableLevelConfig>& LevelConfigs() const = 0;
    // levelNo is the 0-based level index; null only for a set without levels.
    virtual const ScriptableLevelConfig* GetLevelConfig(int levelNo) const = 0;
    // 1-based number of the first level that replay cycles include.
    virtual int RandomStartLevel() const = 0;
};

// Level set asset.
class ScriptableLevelSetConfig final : public ILevelSetConfig {
  public:
    const std::vector<ScriptableLevelConfig>& LevelConfigs() const override { return _levelConfigs; }
    const ScriptableLevelConfig* GetLevelConfig(int levelNo) const override;
    int RandomStartLevel() const override { return _randomStartLevel; }

    void LevelConfigs(std::vector<ScriptableLevelConfig> value) { _levelConfigs = std::move(value); }
    void RandomStartLevel(int value) { _randomStartLevel = value; }

  private:
    std::vector<ScriptableLevelConfig> _levelConfigs;
    int _randomStartLevel = 1;
};
