#pragma once
// What the input rules ask of the board's presentation. The presentation sits above the rules, so the rules
// own this interface and the views implement it (views/BoardViews.hpp); the schedule hands it over.

#include "core/Types.hpp"
#include "ecs/Forward.hpp"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

class IBoardPresentation {
  public:
    virtual ~IBoardPresentation() = default;
    // The collider of the block view that `hit` belongs to, else null.
    virtual engine::BoxCollider* BlockColliderOf(engine::GameObject* hit) const = 0;
    // Lights or dims a tile's glow; nothing for a tile without a view.
    virtual void SetGlow(GameEntity* tile, bool on) = 0;
    // Opens a coin-locked tile's lock; false, and nothing done, when the tile has no view to open it.
    virtual bool UnlockTarget(GameEntity* tile) = 0;
    // Whether a tool of that type is still playing its animation.
    virtual bool ToolAnimating(BoosterType type) const = 0;
};
