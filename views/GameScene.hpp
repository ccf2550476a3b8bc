#pragma once
// The one game scene: camera and rig, camera target, ground, tool views, the views container, templates.

#include <vector>

#include "views/ViewTemplates.hpp"

namespace engine {
class Camera;
class CameraBrain;
class GameObject;
class VirtualCamera;
}  // namespace engine
class GameCameraBehaviour;
class CameraTargetBehaviour;

// What the builder made, for the game controller and for tests.
struct GameScene {
    engine::GameObject* mainCamera = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::GameObject* cameraRig = nullptr;
    std::vector<engine::VirtualCamera*> virtualCameras;
    GameCameraBehaviour* gameCamera = nullptr;
    CameraTargetBehaviour* cameraTarget = nullptr;
    engine::GameObject* ground = nullptr;
    engine::GameObject* hammer = nullptr;
    engine::GameObject* brush = nullptr;
    engine::GameObject* views = nullptr;
};

// Builds the scene in the current engine and registers the view templates. The camera looks straight
// down on the board (grid x along screen x, grid y up the screen), framing the board and the two slots.
// Run it before the system lists are built: the camera and camera-target entities it creates must exist
// before anyone reads `CameraOffset` or `CameraTarget`.
GameScene BuildGameScene(const ViewTemplateConfig& config);
