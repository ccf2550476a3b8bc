#pragma once
// A game drawn offscreen through the window backend while the clock and input stay scripted, and a level
// whose first drop bursts a whole row: shared by the render tests and the render benchmark.

#include <initializer_list>
#include <memory>
#include <sstream>
#include <vector>

#include "automation/ScriptRunner.hpp"
#include "config/AssetLoader.hpp"
#include "config/ConfigBundle.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "game/GameSession.hpp"

namespace testing_support {

// The shipped assets without tutorials, on a size x size board of mixed colours whose bottom row is pink
// but for its last cell, which the offered pink blocks complete; `freeCells` keep the level from failing
// before the drop.
inline std::unique_ptr<ConfigBundle> RowToBurst(int size, std::initializer_list<Int2> freeCells) {
    auto configs = AssetLoader::Load(GameSession::DefaultAssetFolder());
    configs->tutorialConfig = ScriptableTutorialConfig{};
    static const Int3 mixed[] = {{0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {2, 0, 0}, {0, 2, 0}};
    std::vector<Tile> tiles;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Tile t;
            t.Position = {x, y};
            bool free = y == 0 && x == size - 1;
            for (Int2 cell : freeCells)
                free = free || cell == Int2{x, y};
            t.HasBlock = !free;
            t.BlockColor = y == 0 ? Int3{1, 0, 0} : mixed[std::size_t(x + 3 * y) % std::size(mixed)];
            tiles.push_back(t);
        }
    ScriptableLevelConfig level;
    level.GridSize({size, size});
    level.TargetScore(100000);
    level.Tiles(std::move(tiles));
    BlockSettings pink;
    pink.BlockColor = BlockColor::Pink;
    pink.BlockType = BlockType::Single;
    level.LevelBlocks({pink, pink, pink});
    std::vector<ScriptableLevelConfig> levels(2, level);
    configs->levelSet.LevelConfigs(std::move(levels));
    return configs;
}

// A game session on a width x height offscreen frame. Throws std::runtime_error where no OpenGL ES 3
// context can be made.
struct RenderedGame {
    engine::MemoryPreferenceStore store;
    engine::sdl::SdlBackend* sdl = nullptr;
    engine::HeadlessBackend* headless = nullptr;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ScriptRunner> runner;
    std::ostringstream out;

    RenderedGame(std::unique_ptr<ConfigBundle> configs, int width, int height,
                 const engine::sdl::WindowSettings& window = {}) {
        auto scripted = std::make_unique<engine::HeadlessBackend>();
        scripted->SetScreen(width, height);
        headless = scripted.get();
        SessionSettings settings;
        settings.configs = std::move(configs);
        settings.store = &store;
        settings.backend = engine::sdl::CreateRenderBackend(std::move(scripted), window);
        sdl = engine::sdl::Find(*settings.backend);
        session = std::make_unique<GameSession>(std::move(settings));
        runner = std::make_unique<ScriptRunner>(*session, out, out);
    }
};

}  // namespace testing_support
