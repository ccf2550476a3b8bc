#pragma once
// Configuration pieces the fixtures (and the benchmarks' games) share: the shipped layers and slot places,
// one material name per role, and full boards.

#include <vector>

#include "config/BlockConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/LevelConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/TileConfig.hpp"

namespace testing_support {

// Every cell of a width × height board as a plain free tile.
inline std::vector<Tile> FullGrid(int width, int height) {
    std::vector<Tile> tiles;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Tile t;
            t.Position = {x, y};
            tiles.push_back(t);
        }
    return tiles;
}

// The shipped layers and slot places, so the pointer's rays find the blocks, tiles and ground.
inline void PlayableScene(ScriptableGameConfig& game, Float3 fingerOffset = {0.0f, 0.0f, 0.6f}) {
    game.GroundLayerMask(1 << 8);
    game.BlockLayerMask(1 << 9);
    game.TileLayerMask(1 << 10);
    game.FingerOffset(fingerOffset);
    game.MainBlockGenerationAreaPosition({-1.3f, 0.0f, -3.6f});
    game.SecondBlockGenerationAreaPosition({1.6f, 0.0f, -3.6f});
}

// A distinct material name per colour, as the shipped configuration has them; unnamed, every colour would
// read as the black material.
inline void NamedBlockMaterials(ScriptableBlockConfig& block) {
    block.RainbowMaterial("Rainbow");
    block.BlackMaterial("Black");
    block.PinkMaterial("Pink");
    block.YellowMaterial("Yellow");
    block.BlueMaterial("Blue");
    block.RedMaterial("Red");
    block.PurpleMaterial("Purple");
    block.GreenMaterial("Green");
}

// The same for tile states and particles too, so tests can tell which one a view took.
inline void NamedMaterials(ScriptableBlockConfig& block, ScriptableTileConfig& tile,
                           ScriptableParticleConfig& particle) {
    NamedBlockMaterials(block);
    tile.UnlockedMaterial("TileUnlocked");
    tile.LockedMaterial("TileLocked");
    tile.WoodMaterial("TileWood");
    particle.ExplodeParticleMaterials({"PDead", "PPink", "PYellow", "PBlue", "PRed", "PPurple", "PGreen"});
}

}  // namespace testing_support
