#include "views/GameScene.hpp"

#include "config/GameConfig.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Resources.hpp"
#include "engine/VirtualCamera.hpp"
#include "views/BoardCursorBehaviour.hpp"
#include "views/BoardDimBehaviour.hpp"
#include "views/BrushBehaviour.hpp"
#include "views/CameraTargetBehaviour.hpp"
#include "views/GameCameraBehaviour.hpp"
#include "views/HammerBehaviour.hpp"
#include "views/LandingPreviewBehaviour.hpp"
#include "views/ToolViews.hpp"
#include "views/ViewAssets.hpp"

namespace {

using engine::Float3;
using engine::GameObject;

// Height of the camera above the board and how far towards the slots it sits (world z).
constexpr float CameraHeight = 11.0f;
constexpr float CameraZ = 0.3f;

GameObject* BuildCamera(GameScene& scene) {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform()->SetPosition(Float3(0.0f, CameraHeight, CameraZ));
    object->GetTransform()->SetEulerAngles(Float3(90.0f, 0.0f, 0.0f));
    scene.camera = object->AddComponent<engine::Camera>();
    scene.camera->fieldOfView = 60.0f;
    scene.camera->overlayLayers = 1u << LiftedLayer;
    scene.brain = object->AddComponent<engine::CameraBrain>();
    return object;
}

// Two framings of the target: the board view the game uses, and a closer one. The first carries the
// lens and the noise channel the game drives.
void BuildRig(GameScene& scene, const IGameConfig& game) {
    GameObject* rig = GameObject::Create("CameraRig");
    scene.cameraRig = rig;
    struct Framing {
        const char* name;
        float height;
    };
    std::vector<engine::CameraOffsetExtension*> offsets;
    for (const Framing& f :
         {Framing{"BoardCamera", CameraHeight}, Framing{"CloseCamera", CameraHeight * 0.8f}}) {
        GameObject* object = GameObject::Create(f.name, rig->GetTransform());
        object->GetTransform()->SetEulerAngles(Float3(90.0f, 0.0f, 0.0f));
        auto* camera = object->AddComponent<engine::VirtualCamera>();
        camera->follow = scene.cameraTarget->GetTransform();
        camera->followOffset = Float3(0.0f, f.height, CameraZ);
        camera->lens.fieldOfView = 60.0f;
        scene.virtualCameras.push_back(camera);
        offsets.push_back(&camera->offsetExtension);
    }
    scene.gameCamera = rig->AddComponent<GameCameraBehaviour>(std::move(offsets), scene.virtualCameras);
    scene.gameCamera->framingConfig = &game;
    scene.gameCamera->FrameForScreen();
    // The lists' collectors do not exist yet, so the entity's first SelectedCamera is applied here.
    scene.gameCamera->OnSelectedCamera(scene.gameCamera->LinkedEntity(), 0);
}

GameObject* BuildGround(const IGameConfig& game) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(LayerOfMask(game.GroundLayerMask()));
    // Below the tiles, wide enough that a finger anywhere on screen finds it.
    ground->AddComponent<engine::BoxCollider>(Float3(200.0f, 0.1f, 200.0f), Float3(0.0f, -0.7f, 0.0f));
    return ground;
}

}  // namespace

GameScene BuildGameScene(const ViewTemplateConfig& config) {
    RegisterViewTemplates(config);
    GameScene scene;
    scene.views = GameObject::Create("Views");
    scene.mainCamera = BuildCamera(scene);
    GameObject* target = GameObject::Create("CameraTarget");
    scene.cameraTarget = target->AddComponent<CameraTargetBehaviour>();
    BuildRig(scene, config.game);
    scene.ground = BuildGround(config.game);
    scene.hammer = BuildHammer();
    scene.brush = BuildBrush();
    GameObject::Create("LandingPreview")->AddComponent<LandingPreviewBehaviour>();
    GameObject::Create("BoardDim")->AddComponent<BoardDimBehaviour>();
    // Without their views the tools would be spent and never strike or paint.
    HammerBehaviour::AttachTo(scene.hammer);
    BrushBehaviour::AttachTo(scene.brush);
    BoardCursorBehaviour::Build();
    return scene;
}
