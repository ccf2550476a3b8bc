#pragma once
// A whole headless game on an 8 × 8 level that is never won, and the placement that completes a run of five
// on it: the rules benchmark and the allocation test play the same board.

#include <memory>
#include <vector>

#include "common/HeadlessSession.hpp"
#include "common/TestConfigs.hpp"
#include "config/ConfigBundle.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Physics.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/GameSession.hpp"

namespace testing_support {

constexpr int BoardSide = 8;  // cells along each side

inline std::unique_ptr<ConfigBundle> EightByEight() {
    auto configs = std::make_unique<ConfigBundle>();
    std::vector<ScriptableLevelConfig> levels(1);
    ScriptableLevelConfig& level = levels[0];
    level.GridSize({BoardSide, BoardSide});
    level.TargetScore(1 << 30);  // never won: the level goes on for the whole run
    level.Tiles(FullGrid(BoardSide, BoardSide));
    level.LevelDifficultyCurve(engine::AnimationCurve({{0.0f, 0.3f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}));
    configs->levelSet.LevelConfigs(std::move(levels));

    testing_support::PlayableScene(configs->gameConfig);
    ScriptableBlockConfig& block = configs->blockConfig;
    block.PinkScore(1);
    block.ComboTime(3.0f);
    testing_support::NamedBlockMaterials(block);
    return configs;
}

// A running game on the headless engine, in play on the 8 × 8 level.
struct Game {
    engine::MemoryPreferenceStore store;
    engine::HeadlessBackend* headless = nullptr;
    std::unique_ptr<GameSession> session;

    explicit Game(std::unique_ptr<ConfigBundle> configs = EightByEight()) {
        session = StartHeadlessSession(std::move(configs), store, headless);
        Frames(40);  // menu, board, both slots filled and grown
    }
    Contexts& contexts() { return session->contexts(); }
    void Frames(int n) { session->RunFrames(n); }

    GameEntity* AddCube(Int2 cell, Int3 composition) {
        GameEntity* tile = contexts().GetEntityWithTilePosition(cell);
        tile->isEmpty(false);
        GameEntity* e = contexts().game.CreateEntity();
        e->AddBlockColor(composition);
        e->AddTile(cell);
        e->AddPosition(tile->position().Value);
        e->AddScale(tile->scale().Value);
        e->AddAsset("Block");
        return e;
    }
    engine::Float2 ScreenOf(Float3 world) {
        return engine::Float2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    // The screen point whose ground lies under the world point.
    engine::Float2 GroundScreenOf(Float3 world) {
        const IGameConfig& config = *contexts().config.gameConfig().value;
        engine::RaycastHit hit;
        engine::Physics::Raycast(engine::Ray({world.x, 50.0f, world.z}, {0.0f, -1.0f, 0.0f}), hit,
                                 config.GroundLayerMask());
        return ScreenOf(hit.point);
    }
    // The screen point that puts the held block's cube over the cell.
    engine::Float2 FingerFor(Int2 cell) {
        const IGameConfig& config = *contexts().config.gameConfig().value;
        const Float3 p = contexts().GetEntityWithTilePosition(cell)->position().Value;
        engine::RaycastHit hit;
        const engine::Ray down({p.x - config.FingerOffset().x, 50.0f, p.z - config.FingerOffset().z},
                               {0.0f, -1.0f, 0.0f});
        engine::Physics::Raycast(down, hit, config.GroundLayerMask());
        return ScreenOf(hit.point);
    }
    void Pointer(engine::Float2 at, bool down) { headless->SetPointer(at.x, at.y, down); }
};

// Lays four pinks in the row and picks the main block up, recoloured pink, over the fifth cell; the next
// pointer release completes a run of five.
inline void HoldFifthPink(Game& game, int row) {
    Contexts& contexts = game.contexts();
    for (int x = 0; x < 4; ++x)
        game.AddCube({x, row}, Int3(1, 0, 0));
    GameEntity* main = contexts.game.mainBlockEntity();
    // As a pink single draw would have made it.
    main->ReplaceBlockColor(Int3(1, 0, 0));
    if (main->hasBlockGroup()) main->RemoveBlockGroup();
    main->isRainbow(false);
    game.Frames(1);
    game.Pointer(game.ScreenOf(main->position().Value), true);
    game.Frames(1);
    const engine::Float2 finger = game.FingerFor({4, row});
    game.Pointer(finger, true);
    game.Frames(1);
    game.Pointer(finger, false);
}

inline int CubesInRow(Game& game, int row) {
    int cubes = 0;
    for (int x = 0; x < 5; ++x)
        cubes += game.contexts().GetEntityWithBlockInTile({x, row}) ? 1 : 0;
    return cubes;
}

}  // namespace testing_support
