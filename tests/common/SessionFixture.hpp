#pragma once
// A whole game session on the headless engine with a small in-code configuration and an in-memory save.

#include <gtest/gtest.h>

#include <memory>

#include "common/HeadlessSession.hpp"
#include "common/TestConfigs.hpp"
#include "config/ConfigBundle.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/GameSession.hpp"

namespace testing_support {

// Three plain 3×3 levels on a playable scene; tests change what they need before Start().
inline std::unique_ptr<ConfigBundle> SmallConfigs() {
    auto configs = std::make_unique<ConfigBundle>();
    PlayableScene(configs->gameConfig);
    std::vector<ScriptableLevelConfig> levels(3);
    for (auto& level : levels) {
        level.GridSize({3, 3});
        level.TargetScore(100);
        level.Tiles(FullGrid(3, 3));
    }
    configs->levelSet.LevelConfigs(std::move(levels));
    return configs;
}

class SessionFixture : public ::testing::Test {
  protected:
    void Start(std::unique_ptr<ConfigBundle> configs = SmallConfigs(), bool developmentBuild = false) {
        session = StartHeadlessSession(std::move(configs), store, headless, developmentBuild);
    }
    void TearDown() override { session.reset(); }

    Contexts& contexts() { return session->contexts(); }

    engine::MemoryPreferenceStore store;
    engine::HeadlessBackend* headless = nullptr;
    std::unique_ptr<GameSession> session;
};

}  // namespace testing_support
