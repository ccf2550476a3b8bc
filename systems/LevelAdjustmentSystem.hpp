#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"
#include "ecs/framework/ReserveHook.hpp"

// On every level stage: clears the board for the main menu and restarts, and builds the level's board on
// the first GameStage after a clearing.
class LevelAdjustmentSystem final : public ecs::ReactiveSystem<LevelEntity> {
  public:
    explicit LevelAdjustmentSystem(Contexts& contexts);
    using ReactiveSystem::Execute;

    static std::unique_ptr<ecs::Collector> GetTrigger(LevelContext& context);

  protected:
    bool Filter(LevelEntity* entity) override;
    void Execute(std::vector<LevelEntity*>& entities) override;

  private:
    void Initialize();
    // Ends the attempt's combo and gives back an armed booster unspent.
    void EndAttempt();
    void CreateGrid();
    void StartTutorialHand();

    Contexts& _contexts;
    ecs::Group& _destroyGroup;
    std::vector<GameEntity*> _entities;
    bool _initialized = false;
    ecs::ReserveHook _room;  // the list holds every entity the context has room for
};
