/*
 * Writes a zero offset only once a player and an offset both exist.
 */
#include "views/CameraOffsetSystem.hpp"

#include "ecs/Contexts.hpp"

void CameraOffsetSystem::Execute() {
    GameContext& game = _contexts.game;
    if (game.playerEntity() && game.hasCameraOffset()) game.ReplaceCameraOffset(0.0f, Float3(0.0f));
}
