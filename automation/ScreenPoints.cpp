/*
 * Turns places in the game into the screen pixels a pointer must go to, by way of the main camera.
 * DragTargetFor and MainBlockScreen find a world point from the session's entities, and
 * ScreenOfWorld projects it. A missing camera, tile or block ends in a ScriptError.
 */
#include "automation/ScreenPoints.hpp"

#include "automation/ScriptRunner.hpp"
#include "config/GameConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Camera.hpp"
#include "engine/Physics.hpp"
#include "game/GameSession.hpp"
#include "systems/ProcessInputSystem.hpp"

Float2 ScreenOfWorld(const Float3& world) {
    auto* camera = engine::Camera::Main();
    if (!camera) throw ScriptError("the scene has no main camera");
    auto s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Float2 DragTargetFor(GameSession& session, Int2 cell) {
    auto& contexts = session.contexts();
    auto* tile = contexts.GetEntityWithTilePosition(cell);
    if (!tile || !tile->hasPosition())
        throw ScriptError("no tile at cell " + std::to_string(cell.x) + " " + std::to_string(cell.y));
    const IGameConfig* config = contexts.config.gameConfig().value;
    const Float3 tilePos = tile->position().Value;
    // The held block hovers at the ground point under the finger plus the finger offset.
    // Scripts drag as a finger.
    const Float3 offset = DragOffset(*config, engine::PointerKind::Touch);
    // The offset is taken off because the drag adds it back: with a tile at z 3 and an offset of
    // 2, the finger aims at z 1.
    Float3 ground{tilePos.x - offset.x, 0.0f, tilePos.z - offset.z};
    engine::RaycastHit hit;
    engine::Ray down{{ground.x, 100.0f, ground.z}, {0.0f, -1.0f, 0.0f}};
    // A ray that hits nothing leaves the ground at height 0.
    if (engine::Physics::Raycast(down, hit, config->GroundLayerMask())) ground.y = hit.point.y;
    return ScreenOfWorld(ground);
}

Float2 MainBlockScreen(GameSession& session) {
    auto* block = session.contexts().game.mainBlockEntity();
    if (!block || !block->hasPosition()) throw ScriptError("there is no block in the main slot");
    return ScreenOfWorld(block->position().Value);
}
