#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ecs/Contexts.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

class IBlockConfig;
class ILevelConfig;

// After every placement: explodes runs of three or more in the placed cubes' rows and columns in a ripple,
// scores them, and schedules the combo update and the fail check; checks the win on every score change.
class BlockExplodeSystem final : public ecs::ReactiveSystem<GameEntity> {
  public:
    explicit BlockExplodeSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(GameContext& context);

    void CheckCombo(float delay);
    void CheckFail(float delay);
    void CheckWin();
    // True when no waiting block (main or second slot) can be dropped anywhere on the board.
    bool UnplacedBlocksFail();
    // Whether the drop rule takes the block with its main cube on some tile of the board.
    bool IsPlaceable(const GameEntity* block);
    // Points of one exploding coloured cube at that combo counter.
    static int CubeScore(const IBlockConfig* config, Int3 composition, int comboCounter);

    // Set by every executed cube explosion since the last placement; read by the combo update.
    bool hasExplode = false;
    // The last collected explosion had more than four cubes.
    bool hasTwoCombo = false;
    BlockColor lastExplodeBlockColor = BlockColor::None;
    Float3 comboToastMessagePosition{0.0f};

  protected:
    bool Filter(GameEntity* entity) override { return entity->hasLastPlacedBlockPosition(); }
    void Execute(std::vector<GameEntity*>& entities) override;

  private:
    void ProcessLastPlacedBlocks(GameEntity* entity);
    bool ShouldProcessBlock(const GameEntity* block) const;
    void AdjustExplodeBlocks(GameEntity* lastPlacedBlock);
    void CheckLine(bool isVertical);
    void AddTempBlocks(GameEntity* cube);
    void AddTempBlockListToExplodeBlockList();
    void TriggerExplosionAndCheckFail(GameEntity* entity);
    void ExplodeBlocks(const std::vector<Int2>& mainPosition);
    void HandleMultipleBlockExplosion(float delay, const std::vector<Int2>& mainPosition);
    static Int2 FindClosestPosition(Int2 position, const std::vector<Int2>& mainPosition);
    void CreateExplodeAction(GameEntity* explodeBlock, float delay);
    int TakeExplosionSlot();
    void ExplodeBlock(GameEntity* explodeBlock);
    void CreateExplosionParticle(GameEntity* explodeBlock);
    static int GetExplosionParticleColorIndex(Int3 blockColor);
    void CheckWoodenTile(GameEntity* cube);
    void IncrementScore(GameEntity* cube);
    void SetScore(int score);
    void RemoveLastPlacedBlockPosition();

    void ComboUpdate();
    void FailCheck(GameEntity* checkEntity);
    void FailTransition();
    void WinTransition();

    const IBlockConfig* BlockConfig() const;
    const ILevelConfig* LevelConfig() const;

    Contexts& _contexts;
    std::vector<GameEntity*> _explodeBlocks;
    std::vector<GameEntity*> _tempExplodeBlocks;
    ecs::Group& _tileGroup;
    std::vector<GameEntity*> _tileEntities;
    ecs::Group& _notPlacedBlockGroup;
    std::vector<GameEntity*> _notPlacedBlockEntities;
    float _checkFailDelay = 0.0f;

    // Scratch state of one line scan and one explosion, kept to reuse the storage.
    Int2 _lineStart{0};
    std::vector<GameEntity*> _line;
    std::vector<int> _run;
    std::vector<std::pair<BlockColor, int>> _colorTally;
    std::vector<GameEntity*> _neighbours;
    // Explosions waiting for their delay. The delayed action names its slot here rather than carrying the
    // cube, so its capture stays small enough to be stored without an allocation. A slot is free when its
    // action ran or its carrier is gone (a level reset clears the actions).
    struct PendingExplosion {
        GameEntity* cube = nullptr;  // null: free
        int creation = 0;
        GameEntity* carrier = nullptr;
        int carrierCreation = 0;
    };
    std::vector<PendingExplosion> _pendingExplosions;
    std::vector<int> _freeExplosionSlots;
    ecs::ReserveHook _room;  // the entity lists hold every entity the context has room for
};
