#pragma once
// Board lookups through the game context's entity indices; destroyed entities are never found.

#include "core/Types.hpp"

class Contexts;
class GameContext;
class GameEntity;
namespace engine {
class BoxCollider;
}

// Static board queries: each returns the single entity for the key, or null.
class ContextExtension {
  public:
    ContextExtension() = delete;

    // The cube standing in the cell.
    static GameEntity* GetBlockInTileWithTilePosition(const Contexts& contexts, Int2 position);
    // The tile of the cell, never a cube.
    static GameEntity* GetTileWithPosition(const Contexts& contexts, Int2 position);
    // The tile whose view owns the collider.
    static GameEntity* GetTileWithCollider(const Contexts& contexts, engine::BoxCollider* collider);
    // The block or cube whose view owns the collider.
    static GameEntity* GetBlockWithCollider(const Contexts& contexts, engine::BoxCollider* collider);
    // The tile a booster of that type is applied to.
    static GameEntity* GetTileWithBoosterType(const Contexts& contexts, BoosterType type);

    // The same over the game context alone (the indices are found by name).
    static GameEntity* GetBlockInTileWithTilePosition(GameContext& context, Int2 position);
    static GameEntity* GetTileWithPosition(GameContext& context, Int2 position);
    static GameEntity* GetTileWithCollider(GameContext& context, engine::BoxCollider* collider);
    static GameEntity* GetBlockWithCollider(GameContext& context, engine::BoxCollider* collider);
    static GameEntity* GetTileWithBoosterType(GameContext& context, BoosterType type);
};
