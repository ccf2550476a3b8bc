#pragma once
// A fresh world per test: headless engine, in-memory preferences, seeded generator, the configuration
// context filled from small in-code assets, and helpers that put tiles, cubes and offered blocks down.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/BlockConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/LevelConfig.hpp"
#include "config/Registry.hpp"
#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Random.hpp"

class BoardFixture : public ::testing::Test {
  protected:
    BoardFixture() {
        Registry::Use(&store);
        Contexts::sharedInstance(std::make_unique<Contexts>());
        engine::Random::InitState(12345);
        auto& config = contexts().config;
        config.SetGameConfig(&gameConfig);
        config.SetLevelConfig(&levelConfig);
        config.SetBlockConfig(&blockConfig);
        config.SetTutorialConfig(&tutorialConfig);
    }
    ~BoardFixture() override {
        Contexts::sharedInstance(nullptr);  // before the assets it points to
        Registry::Use(nullptr);
    }

    static Contexts& contexts() { return Contexts::sharedInstance(); }
    GameContext& game() { return contexts().game; }

    // Seconds of the next frame, as the systems read them.
    void SetDeltaTime(double seconds) { engine.GetClock().deltaTime = seconds; }

    // A tile at the cell; empty unless wooden or a target.
    GameEntity* AddTile(Int2 cell, bool wooden = false, bool target = false) {
        auto* e = game().CreateEntity();
        e->AddPosition({float(cell.x), 0, float(cell.y)});
        e->isEmpty(!wooden && !target);
        e->isWooden(wooden);
        if (target) e->AddTarget(TargetType::Score, 10);
        e->AddScale({1, 1, 1});
        e->AddTile(cell);
        return e;
    }
    // A cube standing in the cell; the tile there (if any) is no longer empty.
    GameEntity* AddCube(Int2 cell, Int3 composition, bool rainbow = false) {
        if (auto* tile = contexts().GetEntityWithTilePosition(cell)) tile->isEmpty(false);
        auto* e = game().CreateEntity();
        e->AddBlockColor(composition);  // before Tile, or the cube would briefly claim the tile's cell
        e->AddTile(cell);
        e->AddPosition({float(cell.x), 0, float(cell.y)});
        e->AddScale({1, 1, 1});
        e->isRainbow(rainbow);
        return e;
    }
    // An offered block (no Tile) with the given further-cube offsets.
    GameEntity* AddOffered(Int3 composition, std::vector<Int2> offsets = {}, bool main = false) {
        auto* e = game().CreateEntity();
        e->AddBlockColor(composition);
        if (!offsets.empty()) e->AddBlockGroup(std::move(offsets));
        e->AddScale({1, 1, 1});
        e->AddPosition({0, 0, 0});
        e->isMainBlock(main);
        return e;
    }
    // Every cell of a columns × rows rectangle, empty.
    void AddGrid(int columns, int rows) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                AddTile({x, y});
    }

    engine::Engine engine;
    engine::MemoryPreferenceStore store;
    ScriptableGameConfig gameConfig;
    ScriptableLevelConfig levelConfig;
    ScriptableBlockConfig blockConfig;
    ScriptableTutorialConfig tutorialConfig;
};
