#pragma once
// The board's presentation as the input rules see it: tile and block views found through their entities.

#include "systems/BoardPresentation.hpp"

class BoardViews final : public IBoardPresentation {
  public:
    // The one the schedule hands to the rules; it holds no state.
    static BoardViews& Instance();

    engine::BoxCollider* BlockColliderOf(engine::GameObject* hit) const override;
    void SetGlow(GameEntity* tile, bool on) override;
    bool UnlockTarget(GameEntity* tile) override;
    bool ToolAnimating(BoosterType type) const override;
};
