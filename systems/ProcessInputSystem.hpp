#pragma once

#include <memory>
#include <vector>

#include "ecs/Contexts.hpp"
#include "ecs/framework/ReactiveSystem.hpp"
#include "engine/Physics.hpp"

class IGameConfig;
class ITutorialConfig;
class TileBehaviour;
struct TutorialStep;
namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

// Turns pointer samples into moves: picks the main block, drags it, drops and places it, aims boosters and
// opens coin-locked tiles.
class ProcessInputSystem final : public ecs::ReactiveSystem<InputEntity> {
  public:
    explicit ProcessInputSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(InputContext& context);

    void SelectBlock(const InputComponent& input);
    void MoveBlock(const InputComponent& input);
    void DropBlock();
    // Lands the held block on the tiles, in order; the first is the main cube's.
    void PlaceBlock(const std::vector<GameEntity*>& tiles);
    void CreateBlockInTile(bool isRainbow, Int3 color, GameEntity* tile);
    void ReleaseTheBlock();
    void SetTutorialHand();
    void UseBooster(const InputComponent& input);
    void OpenTile(const InputComponent& input);

    // The block under the finger, or null.
    GameEntity* HeldBlock() const;

  protected:
    bool Filter(InputEntity* entity) override { return entity->hasInput(); }
    void Execute(std::vector<InputEntity*>& entities) override;

  private:
    bool IsGameStage() const;
    // The hammer or the brush is armed and waits for its target.
    bool ToolArmed() const;
    // The active tutorial step while a tutorial is running on this level, else null.
    const TutorialStep* RunningTutorialStep() const;
    int PlacedCount() const;
    bool CastFromCamera(Float3 screenPosition, int layerMask, engine::RaycastHit& hit) const;
    GameEntity* TileUnderPointer(Float3 screenPosition);
    void Hold(GameEntity* block);
    void TutorialDrop(GameEntity* block, GameEntity* hitTile, const TutorialStep& step);
    void NormalDrop(GameEntity* block, GameEntity* hitTile);
    void CloseHand();
    static TileBehaviour* TileViewOf(GameEntity* tile);

    Contexts& _contexts;
    engine::Camera* _mainCamera = nullptr;
    const IGameConfig* _gameConfig = nullptr;
    GameEntity* _blockEntity = nullptr;
    int _blockCreationIndex = -1;  // the held entity object may be reused once destroyed
    Float3 _blockSelectPosition{0.0f};
    std::vector<GameEntity*> _tiles;  // reused by every drop
};
