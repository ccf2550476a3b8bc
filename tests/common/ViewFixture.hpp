/*
 * Runs views against a fresh world and headless engine for each test. The constructor fills the
 * configurations, hands their addresses to the contexts, makes the engine and registers the view
 * templates. A test then creates entities with Entity(), lets the systems work on them with
 * Frame() or Advance(), and looks at the outcome through ViewOf() and ObjectOf(). The systems and
 * their update hook come into being on the first of these calls that needs them.
 */
#pragma once
// A fresh headless engine and world per test with the view templates registered, and a frame that runs
// the view half of the schedule: view creation and removal, the game events, then the cleanup pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/TestConfigs.hpp"
#include "config/BlockConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/Registry.hpp"
#include "config/TileConfig.hpp"
#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "ecs/GameEventSystems.hpp"
#include "ecs/framework/Systems.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Transform.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "views/AddViewSystem.hpp"
#include "views/IView.hpp"
#include "views/RemoveViewSystem.hpp"
#include "views/ViewTemplates.hpp"

namespace view_test {

// The same layer numbers as in PlayableScene. The configuration takes masks, so each is shifted
// into a bit: layer 9 becomes 1 << 9, which is 512.
constexpr int GroundLayer = 8;
constexpr int BlockLayer = 9;
constexpr int TileLayer = 10;

class ViewFixture : public ::testing::Test {
  protected:
    ViewFixture() {
        Registry::Use(&store);
        Contexts::sharedInstance(std::make_unique<Contexts>());
        gameConfig.GroundLayerMask(1 << GroundLayer);
        gameConfig.BlockLayerMask(1 << BlockLayer);
        gameConfig.TileLayerMask(1 << TileLayer);
        testing_support::NamedMaterials(blockConfig, tileConfig, particleConfig);
        // A constant level number keeps the tutorial configuration independent of stored progress.
        tutorialConfig.UseLevelNumber([] { return 0; });
        auto& config = contexts().config;
        config.SetGameConfig(&gameConfig);
        config.SetBlockConfig(&blockConfig);
        config.SetTileConfig(&tileConfig);
        config.SetParticleConfig(&particleConfig);
        config.SetTutorialConfig(&tutorialConfig);

        auto backend = std::make_unique<engine::HeadlessBackend>();
        headless = backend.get();
        engine = std::make_unique<engine::Engine>(std::move(backend));
        RegisterViewTemplates({gameConfig, blockConfig, tileConfig, particleConfig});
    }
    ~ViewFixture() override {
        // Views let go of their entities before the world they belong to goes.
        systems.reset();
        // No frame may run between these two resets, since the update callback dereferences
        // systems, which is already null.
        engine.reset();
        // The old contexts hold pointers to the configuration members, so they are replaced before
        // those members are destroyed.
        Contexts::sharedInstance(std::make_unique<Contexts>());
        Registry::Use(nullptr);
    }

    static Contexts& contexts() { return Contexts::sharedInstance(); }
    static GameContext& game() { return contexts().game; }

    // Builds the view systems on first use, so a test can make its scene objects first.
    void EnsureSystems() {
        // Without this guard each call would replace the systems and register one more update, so
        // that a single frame would run them several times.
        if (systems) return;
        systems = std::make_unique<ecs::Systems>();
        // Points at a system owned by systems, so it is null before the first EnsureSystems() and
        // must not be used after systems is reset.
        addView = &systems->Add<AddViewSystem>(contexts());
        systems->Add<RemoveViewSystem>(contexts());
        systems->Add<GameEventSystems>(contexts());
        systems->Add<GameCleanupSystems>(contexts());
        engine->AddUpdate([this] {
            systems->Execute();
            systems->Cleanup();
        });
    }
    void Frame(int count = 1) {
        EnsureSystems();
        engine->RunFrames(count);
    }
    // Frames until `seconds` of game time have passed.
    void Advance(double seconds) { Frame(int(seconds / headless->FrameDelta() + 0.5)); }

    // Only describes the entity; its view is made by the systems, so a frame has to run before
    // ViewOf() or ObjectOf() can return it. The systems are created first so that they are there
    // when the components arrive, and the asset is added last, once the position, rotation and
    // scale are in place.
    GameEntity* Entity(const std::string& asset, Float3 position = Float3(0.0f)) {
        EnsureSystems();
        GameEntity* e = game().CreateEntity();
        e->AddPosition(position);
        e->AddRotation(Float3(0.0f));
        e->AddScale(Float3(1.0f));
        e->AddAsset(asset);
        return e;
    }
    template <class T>
    static T* ViewOf(GameEntity* e) {
        // Null has two meanings here: the entity has no view yet, or its view is not a T.
        return e->hasView() ? dynamic_cast<T*>(e->view().IView) : nullptr;
    }
    static engine::GameObject* ObjectOf(GameEntity* e) {
        return e->hasView() ? e->view().IView->GetTransform()->GetGameObject() : nullptr;
    }

    engine::MemoryPreferenceStore store;
    ScriptableGameConfig gameConfig;
    ScriptableBlockConfig blockConfig;
    ScriptableTileConfig tileConfig;
    ScriptableParticleConfig particleConfig;
    ScriptableTutorialConfig tutorialConfig;
    engine::HeadlessBackend* headless = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<ecs::Systems> systems;
    AddViewSystem* addView = nullptr;
};

}  // namespace view_test
