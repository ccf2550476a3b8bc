/*
 * Builds a complete small world for each test and lets the test drive it frame by frame. The
 * constructor goes from the registry and contexts to the configuration, then the engine, the scene
 * and finally the systems, since later steps use what earlier ones set up. Board helpers create
 * entities in the shared contexts; pointer helpers write to the headless backend and run a frame,
 * in which the engine calls the two callbacks that execute the systems. Observation helpers then
 * read the outcome back from the contexts. As the contexts are one global instance, only one such
 * fixture can be alive at a time.
 */
#pragma once
// The game scene on a headless engine with the rules half of the frame: input, timed actions, views,
// explosions, combo timer, events and cleanup. Tests lay out a small board and offered blocks, then play
// them through the engine's pointer against the views' real colliders.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/TestConfigs.hpp"
#include "config/BlockConfig.hpp"
#include "config/BoosterConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/LevelConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/Registry.hpp"
#include "config/TileConfig.hpp"
#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "ecs/DataEventSystems.hpp"
#include "ecs/GameEventSystems.hpp"
#include "ecs/LevelEventSystems.hpp"
#include "ecs/framework/Systems.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Physics.hpp"
#include "engine/Random.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "systems/BlockExplodeSystem.hpp"
#include "systems/ComboTimerSystem.hpp"
#include "systems/DelayedDestroySystem.hpp"
#include "systems/DoActionSystem.hpp"
#include "systems/DoMoveSystem.hpp"
#include "systems/DoScaleSystem.hpp"
#include "systems/DoShakeSystem.hpp"
#include "systems/Extentions.hpp"
#include "systems/InputSystem.hpp"
#include "systems/ProcessInputSystem.hpp"
#include "views/AddViewSystem.hpp"
#include "views/BoardViews.hpp"
#include "views/BrushBehaviour.hpp"
#include "views/GameScene.hpp"
#include "views/HammerBehaviour.hpp"
#include "views/RemoveViewSystem.hpp"

namespace placement_test {

constexpr int GroundLayer = 8;
constexpr int BlockLayer = 9;
constexpr int TileLayer = 10;

// Colour units, for readable tables.
inline const Int3 Pink{1, 0, 0};
inline const Int3 Yellow{0, 1, 0};
inline const Int3 Blue{0, 0, 1};
// The mixed colours are sums of the units above: Red is Pink plus Yellow, (1,0,0) + (0,1,0) =
// (1,1,0), Green is Yellow plus Blue, and Black holds one unit of each.
inline const Int3 Red{1, 1, 0};
inline const Int3 Green{0, 1, 1};
inline const Int3 Black{1, 1, 1};
inline const Int3 None{0, 0, 0};

class PlacementFixture : public ::testing::Test {
  protected:
    // Board geometry: cells 1.14 apart with tiles of 1.04, the 5 × 5 layout of the default limits.
    static constexpr float Step = 1.14f;
    // Must stay below Step: 1.14 - 1.04 leaves a gap of 0.10 between neighbouring tiles.
    static constexpr float TileSize = 1.04f;

    PlacementFixture() {
        Registry::Use(&store);
        Contexts::sharedInstance(std::make_unique<Contexts>());
        // A fixed seed gives each test the same sequence of random draws, whatever ran before it.
        engine::Random::InitState(20240611);

        // y is never used: a dragged block always rides at height 2.
        testing_support::PlayableScene(gameConfig, {0.0f, 3.0f, 0.6f});
        testing_support::NamedMaterials(blockConfig, tileConfig, particleConfig);
        blockConfig.YellowScore(2);
        blockConfig.ComboTime(3.0f);
        blockConfig.ComboMessageTextsInfos({{2, "Good"}, {3, "Great"}, {4, "Super"}, {5, "Awesome"}});
        blockConfig.ComboColorInfos({{BlockColor::Pink, PinkCombo},
                                     {BlockColor::Yellow, YellowCombo},
                                     {BlockColor::Blue, BlueCombo},
                                     {BlockColor::Red, RedCombo}});
        tutorialConfig.UseLevelNumber([] { return 0; });
        levelConfig.GridSize({5, 5});
        levelConfig.TargetScore(1000);

        // The contexts receive pointers to members of this fixture, so the destructor has to
        // replace the contexts before those members are destroyed.
        auto& config = contexts().config;
        config.SetGameConfig(&gameConfig);
        config.SetBlockConfig(&blockConfig);
        config.SetTileConfig(&tileConfig);
        config.SetParticleConfig(&particleConfig);
        config.SetTutorialConfig(&tutorialConfig);
        config.SetLevelConfig(&levelConfig);
        config.SetBoosterConfig(&boosterConfig);

        auto backend = std::make_unique<engine::HeadlessBackend>();
        // The raw pointer is taken before ownership moves to the engine; it is valid only while
        // the engine lives.
        headless = backend.get();
        engine = std::make_unique<engine::Engine>(std::move(backend));
        scene = BuildGameScene({gameConfig, blockConfig, tileConfig, particleConfig});
        hammer = scene.hammer->GetComponent<HammerBehaviour>();
        brush = scene.brush->GetComponent<BrushBehaviour>();

        // What level setup leaves behind at the start of a level.
        GameContext& g = game();
        // Score() reads its component without checking that it exists, so these values have to be
        // in place before a test asks for them.
        g.ReplaceScore(0);
        g.ReplaceComboCounter(0);
        g.ReplaceComboTimer(0.0f);
        g.ReplaceComboColor({});
        g.ReplaceGeneratedBlockCount(0);
        g.ReplaceTileScale(Float3(TileSize));
        contexts().data.ReplaceCurrency(0);
        contexts().level.ReplaceLevelStage(Stage::GameStage);

        // Comes last because the systems are handed the contexts and their callbacks are
        // registered on the engine.
        BuildSystems();
    }
    ~PlacementFixture() override {
        // Views let go of their entities before the world they belong to goes.
        update.reset();
        fixed.reset();
        // The engine's callbacks dereference update and fixed, so no frame may run between the
        // resets above and this one.
        engine.reset();
        // Swapping in an empty world drops the old one while the configurations it points to still
        // exist.
        Contexts::sharedInstance(std::make_unique<Contexts>());
        // The store is a member and dies right after this body, so the registry must stop pointing
        // to it.
        Registry::Use(nullptr);
    }

    static Contexts& contexts() { return Contexts::sharedInstance(); }
    static GameContext& game() { return contexts().game; }

    // --- Board set-up.

    static Float3 WorldOf(Int2 cell) {
        // Column 2 is centred on x = 0 and row 0 lies at z = -1.18. Cell (0, 0) is at (-2.28, 0,
        // -1.18), and cell (4, 4) at (2.28, 0, 3.38), because 4 × 1.14 = 4.56.
        return {Step * (float(cell.x) - 2.0f), 0.0f, -1.18f + Step * float(cell.y)};
    }

    GameEntity* AddTile(Int2 cell, bool wooden = false) {
        GameEntity* e = game().CreateEntity();
        e->AddPosition(WorldOf(cell));
        e->isEmpty(!wooden);
        e->isWooden(wooden);
        e->AddScale(Float3(TileSize));
        e->AddTile(cell);
        e->AddAsset("Tile");
        return e;
    }
    GameEntity* AddTargetTile(Int2 cell, TargetType type, int value) {
        GameEntity* e = AddTile(cell);
        // AddTile has just marked the plain tile as empty, which a target tile must not be.
        e->isEmpty(false);
        e->AddTarget(type, value);
        return e;
    }
    void AddGrid(int columns = 5, int rows = 5) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                AddTile({x, y});
    }
    GameEntity* AddCube(Int2 cell, Int3 composition, bool rainbow = false) {
        // Nothing in this helper links the tile's flag to the cube, so it is cleared by hand; a
        // cell without a tile still gets its cube.
        if (GameEntity* tile = contexts().GetEntityWithTilePosition(cell)) tile->isEmpty(false);
        GameEntity* e = game().CreateEntity();
        e->AddBlockColor(composition);  // before Tile, or the cube would briefly claim the tile's cell
        e->AddTile(cell);
        e->AddPosition(WorldOf(cell));
        e->AddScale(Float3(TileSize));
        e->isRainbow(rainbow);
        e->AddAsset("Block");
        return e;
    }
    // An offered block in the main slot (or the second one), at its slot scale.
    GameEntity* Offer(Int3 composition, std::vector<Int2> offsets = {}, bool main = true,
                      bool rainbow = false) {
        GameEntity* e = game().CreateEntity();
        e->isRainbow(rainbow);
        e->AddBlockColor(composition);
        // A single cube carries no BlockGroup at all, rather than an empty one.
        if (!offsets.empty()) e->AddBlockGroup(std::move(offsets));
        e->isMainBlock(main);
        e->AddPosition(main ? gameConfig.MainBlockGenerationAreaPosition()
                            : gameConfig.SecondBlockGenerationAreaPosition());
        // The scale is worked out from the entity itself, so its colour, group and slot are set
        // first.
        e->AddScale(Extentions::GetBlockScale(e));
        e->AddAsset("Block");
        return e;
    }
    // A waiting block in the second slot that fits nowhere relevant: keeps fail checks quiet.
    GameEntity* OfferSecond(Int3 composition = Pink) { return Offer(composition, {}, false); }

    static GameEntity* CubeAt(Int2 cell) { return contexts().GetEntityWithBlockInTile(cell); }
    static GameEntity* TileAt(Int2 cell) { return contexts().GetEntityWithTilePosition(cell); }

    // --- Frames and the pointer.

    void Frame(int count = 1) { engine->RunFrames(count); }
    // Rounds to the nearest whole frame. With a frame of 0.02 s, 0.1 s runs 5 frames even if the
    // division yields 4.9999, while 0.005 s runs none.
    void Advance(double seconds) { Frame(int(seconds / headless->FrameDelta() + 0.5)); }

    engine::Float2 ScreenOf(Float3 world) const {
        return engine::Float2(scene.camera->WorldToScreenPoint(world));
    }
    // Where the finger goes so that the ground under it is at the world point's x and z.
    engine::Float2 GroundScreenOf(Float3 world) const {
        engine::RaycastHit hit;
        // The ray falls straight down from height 50, so the y of the given point plays no part. A
        // miss marks the test as failed but does not stop it.
        const engine::Ray down({world.x, 50.0f, world.z}, {0.0f, -1.0f, 0.0f});
        if (!engine::Physics::Raycast(down, hit, gameConfig.GroundLayerMask()))
            ADD_FAILURE() << "no ground there";
        return ScreenOf(hit.point);
    }
    void Press(engine::Float2 at) {
        headless->SetPointer(at.x, at.y, true);
        Frame();
    }
    // The same call as Press; what makes it a drag is that the pointer was already down in the
    // frame before.
    void Hold(engine::Float2 at) { Press(at); }
    void Release(engine::Float2 at) {
        headless->SetPointer(at.x, at.y, false);
        Frame();
    }
    // Press and release each get their own frame; set within a single frame, the release would
    // overwrite the press before any system saw it.
    void Tap(engine::Float2 at) {
        Press(at);
        Release(at);
    }
    void TapCell(Int2 cell) { Tap(ScreenOf(WorldOf(cell))); }
    // Picks the block up, drags it until its main cube hangs over the world point, lets go.
    void DragToWorld(GameEntity* block, Float3 world) {
        const Float3 offset = gameConfig.FingerOffset();
        // The block hangs at the finger's ground point plus the offset, so the offset is
        // subtracted first. For cell (2, 2) at z = 1.10 and an offset z of 0.6, the finger aims at
        // ground z = 0.50.
        const engine::Float2 finger = GroundScreenOf({world.x - offset.x, 0.0f, world.z - offset.z});
        Press(ScreenOf(block->position().Value));
        // This frame carries the block to its target before the pointer goes up.
        Hold(finger);
        Release(finger);
    }
    void Drag(GameEntity* block, Int2 cell) { DragToWorld(block, WorldOf(cell)); }

    // --- Observations.

    int CountAsset(const std::string& name) {
        int n = 0;
        for (auto* e : game().GetGroup(GameMatcher::Asset()).entities())
            if (static_cast<GameEntity*>(e)->asset().Name == name) ++n;
        return n;
    }
    // Floating "+N" texts currently alive.
    std::vector<std::string> ScoreToasts() {
        std::vector<std::string> texts;
        for (auto* e : game().GetGroup(GameMatcher::ToastText()).entities()) {
            const std::string& text = static_cast<GameEntity*>(e)->toastText().Text;
            // The leading plus sign keeps out other toasts, such as the combo words "Good" or
            // "Great".
            if (!text.empty() && text[0] == '+') texts.push_back(text);
        }
        return texts;
    }
    std::vector<float> PendingActionTimes() {
        std::vector<float> times;
        for (auto* e : game().GetGroup(GameMatcher::DoAction()).entities())
            times.push_back(static_cast<GameEntity*>(e)->doAction().Time);
        // Sorted so that a test can compare the times without depending on the group's order.
        std::sort(times.begin(), times.end());
        return times;
    }
    int Score() { return game().score().Value; }

    // The constructor registers these same constants as combo colours, so tests can compare
    // against them directly.
    static constexpr Color PinkCombo{1.0f, 0.4f, 0.7f, 1.0f};
    static constexpr Color YellowCombo{1.0f, 0.9f, 0.2f, 1.0f};
    static constexpr Color BlueCombo{0.2f, 0.5f, 1.0f, 1.0f};
    static constexpr Color RedCombo{0.9f, 0.1f, 0.1f, 1.0f};

    // Members are destroyed in reverse order, so the store and configurations outlive everything
    // declared after them.
    engine::MemoryPreferenceStore store;
    ScriptableGameConfig gameConfig;
    ScriptableBlockConfig blockConfig;
    ScriptableTileConfig tileConfig;
    ScriptableParticleConfig particleConfig;
    ScriptableTutorialConfig tutorialConfig;
    ScriptableLevelConfig levelConfig;
    ScriptableBoosterConfig boosterConfig;
    engine::HeadlessBackend* headless = nullptr;
    std::unique_ptr<engine::Engine> engine;
    GameScene scene;
    HammerBehaviour* hammer = nullptr;
    BrushBehaviour* brush = nullptr;
    std::unique_ptr<ecs::Systems> update;
    std::unique_ptr<ecs::Systems> fixed;
    // Both pointers refer to systems owned by update and dangle once it is reset.
    ProcessInputSystem* input = nullptr;
    BlockExplodeSystem* explode = nullptr;

  private:
    void BuildSystems() {
        Contexts& c = contexts();
        update = std::make_unique<ecs::Systems>();
        // Systems execute in the order they are added, so input read here is processed, and its
        // effects reach the event systems, within the same frame.
        update->Add<InputSystem>(c);
        input = &update->Add<ProcessInputSystem>(c, BoardViews::Instance());
        update->Add<DoActionSystem>(c);
        update->Add<DoMoveSystem>(c);
        update->Add<DoScaleSystem>(c);
        update->Add<DoShakeSystem>(c);
        // Runs after input, so a newly added entity needs one frame to get its view before the
        // pointer can hit it.
        update->Add<AddViewSystem>(c);
        update->Add<RemoveViewSystem>(c);
        explode = &update->Add<BlockExplodeSystem>(c);
        update->Add<ComboTimerSystem>(c);
        update->Add<GameEventSystems>(c);
        update->Add<DataEventSystems>(c);
        update->Add<LevelEventSystems>(c);
        update->Add<GameCleanupSystems>(c);
        fixed = std::make_unique<ecs::Systems>();
        fixed->Add<DelayedDestroySystem>(c);
        engine->AddFixedUpdate([this] {
            fixed->Execute();
            fixed->Cleanup();
        });
        engine->AddUpdate([this] {
            // Cleanup follows once all systems have executed, so what it removes is visible
            // throughout the frame but gone when Frame() returns.
            update->Execute();
            update->Cleanup();
        });
    }
};

}  // namespace placement_test
