#pragma once
// Looks up the shared materials views assign by the names the configuration gives.

#include <string>

#include "core/Types.hpp"
#include "engine/Material.hpp"

class IBlockConfig;

// The store's material of that name; an unknown name gets a plain material registered under it, so a
// misnamed asset shows the wrong colour instead of stopping the game.
engine::MaterialPtr ViewMaterial(const std::string& name);

// The physics layer of the lowest bit set in a layer mask (0 for an empty mask).
int LayerOfMask(int layerMask);

// The block config's material name for a cube of that composition (rainbow wins over the composition).
const std::string& BlockMaterialName(const IBlockConfig& config, Int3 composition, bool rainbow);

// The see-through twin of a cube material, for landing previews; the second form writes it into `out`,
// whose storage a caller in play keeps.
std::string GhostMaterialName(const std::string& cubeMaterial);
const std::string& GhostMaterialName(const std::string& cubeMaterial, std::string& out);
inline constexpr const char* RefusedGhostMaterial = "GhostRefused";
