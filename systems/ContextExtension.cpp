/*
 * Answers board lookups from entity indices, without walking the entities. The overloads taking
 * Contexts forward to its own lookup methods; those taking a GameContext fetch the index by name
 * and query it directly.
 */
#include "systems/ContextExtension.hpp"

#include "ecs/Contexts.hpp"

GameEntity* ContextExtension::GetBlockInTileWithTilePosition(const Contexts& contexts, Int2 position) {
    return contexts.GetEntityWithBlockInTile(position);
}

GameEntity* ContextExtension::GetTileWithPosition(const Contexts& contexts, Int2 position) {
    return contexts.GetEntityWithTilePosition(position);
}

GameEntity* ContextExtension::GetTileWithCollider(const Contexts& contexts, engine::BoxCollider* collider) {
    return contexts.GetEntityWithTileCollider(collider);
}

GameEntity* ContextExtension::GetBlockWithCollider(const Contexts& contexts, engine::BoxCollider* collider) {
    return contexts.GetEntityWithBlockCollider(collider);
}

GameEntity* ContextExtension::GetTileWithBoosterType(const Contexts& contexts, BoosterType type) {
    return contexts.GetEntityWithTileBooster(type);
}

namespace {

template <class TIndex>
const TIndex& Index(GameContext& context, const char* name) {
    // The cast is unchecked: TIndex must be the very type registered under that name, or the
    // behaviour is undefined. Each caller below therefore pairs a type and a name from Contexts,
    // and the two must change together.
    return static_cast<const TIndex&>(context.GetEntityIndex(name));
}

}  // namespace

// Serves callers that hold only the game context; the key is the cell, as in the Contexts
// overload.
GameEntity* ContextExtension::GetBlockInTileWithTilePosition(GameContext& context, Int2 position) {
    return Index<Contexts::BlockInTileIndex>(context, Contexts::BlockInTile).GetEntity(position);
}

GameEntity* ContextExtension::GetTileWithPosition(GameContext& context, Int2 position) {
    return Index<Contexts::TilePositionIndex>(context, Contexts::TilePosition).GetEntity(position);
}

GameEntity* ContextExtension::GetTileWithCollider(GameContext& context, engine::BoxCollider* collider) {
    return Index<Contexts::TileColliderIndex>(context, Contexts::TileCollider).GetEntity(collider);
}

GameEntity* ContextExtension::GetBlockWithCollider(GameContext& context, engine::BoxCollider* collider) {
    return Index<Contexts::BlockColliderIndex>(context, Contexts::BlockCollider).GetEntity(collider);
}

GameEntity* ContextExtension::GetTileWithBoosterType(GameContext& context, BoosterType type) {
    return Index<Contexts::TileBoosterIndex>(context, Contexts::TileBooster).GetEntity(type);
}
