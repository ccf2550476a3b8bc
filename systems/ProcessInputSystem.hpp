#pragma once

#include <memory>
#include <vector>

#include "ecs/Contexts.hpp"
#include "ecs/framework/ReactiveSystem.hpp"
#include "engine/Input.hpp"
#include "engine/Physics.hpp"

class IGameConfig;
class ITutorialConfig;
class IBoardPresentation;
struct TutorialStep;
namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

// How far from the pointer a dragged block's main cube rides: a finger's or a pen's configured offset, so
// the hand does not hide the block, or a mouse's small one.
Float3 DragOffset(const IGameConfig& config, engine::PointerKind kind);

// Turns pointer samples into moves: picks the main block, drags it, drops and places it, aims boosters and
// opens coin-locked tiles.
class ProcessInputSystem final : public ecs::ReactiveSystem<InputEntity> {
  public:
    // `board`: the presentation's side of glows, block picks, lock opening and busy tools.
    ProcessInputSystem(Contexts& contexts, IBoardPresentation& board);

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

    // The tiles a release over `hitTile` would fill, the main cube's first, into `tiles`; false when the
    // spot is refused. The drop and the landing preview both ask this; only a drop lets refusing cubes
    // pulse.
    bool PlanDrop(GameEntity* block, GameEntity* hitTile, std::vector<GameEntity*>& tiles, bool pulse);
    // The tile under the held block's main cube, or null off the board or before the first move.
    GameEntity* LandingTile() const;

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
    bool PlanTutorialDrop(GameEntity* block, GameEntity* hitTile, const TutorialStep& step,
                          std::vector<GameEntity*>& tiles) const;
    bool PlanNormalDrop(GameEntity* block, GameEntity* hitTile, std::vector<GameEntity*>& tiles, bool pulse);
    void CountTutorialPlacement(GameEntity* hitTile, const TutorialStep& step);
    // Marks where the held block would land, or hides the mark.
    void UpdatePreview();
    void HidePreview();
    void CloseHand();

    Contexts& _contexts;
    IBoardPresentation& _board;
    engine::Camera* _mainCamera = nullptr;
    const IGameConfig* _gameConfig = nullptr;
    GameEntity* _blockEntity = nullptr;
    int _blockCreationIndex = -1;  // the held entity object may be reused once destroyed
    Float3 _blockSelectPosition{0.0f};
    // The ground point the held block's main cube is over; the block itself hangs on the camera's line
    // of sight to it, so it covers on screen what it will land on.
    Float3 _landingPoint{0.0f};
    bool _hasLanding = false;
    std::vector<GameEntity*> _tiles;  // reused by every drop
    std::vector<GameEntity*> _previewTiles;
    std::vector<Int2> _previewCells;
    std::vector<Int2> _placedCells;  // the cells of the last placement, kept for its storage
};
