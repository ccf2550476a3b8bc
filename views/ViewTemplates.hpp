#pragma once
// The view templates the game names, registered in the engine's resource store.

#include <string>

#include "engine/Sprite.hpp"

class IGameConfig;
class IBlockConfig;
class ITileConfig;
class IParticleConfig;

// The configuration the templates are dressed from: layers from the game config's masks, materials by
// the names the block, tile and particle configs give.
struct ViewTemplateConfig {
    const IGameConfig& game;
    const IBlockConfig& block;
    const ITileConfig& tile;
    const IParticleConfig& particle;
};

// A cube's edge and a tile slab's width as shares of one grid cell; the slab's top is the cell's floor.
constexpr float CubeSize = 0.82f;
constexpr float TileSlabSize = 0.96f;
// How deep a tile's slab is drawn.
constexpr float TileDepth = 0.3f;
constexpr float TileSlabTop = -0.5f;

// Registers "Block", "Tile", "ToastText", the three sounds and the four particles, and every material,
// sprite and clip they use that the store does not hold yet (plain stand-ins, coloured by their role).
void RegisterViewTemplates(const ViewTemplateConfig& config);

// The store's sprite of that name, made (a 100 x 100 image of the same name) when missing.
engine::SpritePtr EnsureSprite(const std::string& name);
