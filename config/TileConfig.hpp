/*
 * Holds the three tile materials and returns them by reference, so a caller that outlives the
 * config or a later setter call needs its own copy. Code given an ITileConfig can only read; the
 * setters exist on the concrete class alone.
 */
#pragma once
// Tile looks: ordinary, locked behind a target, wooden.

#include <string>

// Read-only view of the tile configuration.
class ITileConfig {
  public:
    virtual ~ITileConfig() = default;
    virtual const std::string& LockedMaterial() const = 0;
    virtual const std::string& UnlockedMaterial() const = 0;
    virtual const std::string& WoodMaterial() const = 0;
};

// Tile configuration asset.
class ScriptableTileConfig final : public ITileConfig {
  public:
    const std::string& LockedMaterial() const override { return _lockedMaterial; }
    const std::string& UnlockedMaterial() const override { return _unlockedMaterial; }
    const std::string& WoodMaterial() const override { return _woodMaterial; }

    // Taken by value and moved in, so a temporary costs no copy.
    void LockedMaterial(std::string value) { _lockedMaterial = std::move(value); }
    void UnlockedMaterial(std::string value) { _unlockedMaterial = std::move(value); }
    void WoodMaterial(std::string value) { _woodMaterial = std::move(value); }

  private:
    std::string _lockedMaterial, _unlockedMaterial, _woodMaterial;
};
