/*
 * Creates the camera entity, listens to its components and passes their changes on to the virtual
 * cameras. Apart from these events, a check in each Update reframes the board when the screen's
 * aspect changes. Both paths write the first camera's field of view, so the latest write stands.
 * Field of view and orthographic size share one tween, while the shake has its own and can run
 * beside them.
 */
#include "views/GameCameraBehaviour.hpp"

#include <cmath>

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/VirtualCamera.hpp"
#include "views/BoardFraming.hpp"
#include "views/EntityLink.hpp"

GameCameraBehaviour::GameCameraBehaviour(std::vector<engine::CameraOffsetExtension*> cameraOffsets,
                                         std::vector<engine::VirtualCamera*> virtualCameras)
    : cameraOffsets(std::move(cameraOffsets)), virtualCameras(std::move(virtualCameras)) {}

void GameCameraBehaviour::Awake() {
    _linkedEntity = Contexts::sharedInstance().game.CreateEntity();
    LinkObject(GetGameObject(), _linkedEntity);
    _linkedEntity->AddCameraOffsetListener(this);
    _linkedEntity->AddSelectedCameraListener(this);
    _linkedEntity->AddCameraFovListener(this);
    _linkedEntity->AddCameraOrthoSizeListener(this);
    _linkedEntity->AddCameraShakeListener(this);
    _linkedEntity->AddCameraOffset(0.0f, Float3(0.0f));
    _linkedEntity->AddSelectedCamera(0);
    // -1 stands for no shake: ShakeCamera returns on it, so the starting value doesn't set the
    // picture moving.
    _linkedEntity->AddCameraShake(-1);
}

namespace {

// The shake's turn for a camera eleven units above the board, where it was first tuned.
constexpr float ShakeDegreesAtEleven = 0.5f;

}  // namespace

void GameCameraBehaviour::Update() {
    FrameForScreen();
}

void GameCameraBehaviour::FrameForScreen() {
    if (!framingConfig || !engine::Engine::HasCurrent()) return;
    const engine::ScreenMetrics& screen = engine::Engine::Current().GetScreen();
    if (screen.width <= 0 || screen.height <= 0) return;
    const float aspect = float(screen.width) / float(screen.height);
    // _framedAspect starts at 0, which no valid screen yields, so the first call gets through.
    // Later calls with the same aspect stop here, which keeps a field of view set by an event from
    // being overwritten every frame.
    if (aspect == _framedAspect) return;
    _framedAspect = aspect;
    const CameraFraming framing = FrameBoard(*framingConfig, aspect);
    // Screen heights per unit of tangent through the lens.
    const float lens = 1.0f / (2.0f * std::tan(glm::radians(framing.fieldOfView) * 0.5f));
    // The first camera frames the board; the others are closer versions of it.
    float reach = 1.0f;
    for (engine::VirtualCamera* camera : virtualCameras) {
        camera->followOffset = engine::Float3(0.0f, framing.height * reach, framing.z);
        camera->lens.fieldOfView = framing.fieldOfView;
        // The shake moves the picture by about what turning the camera by a small angle did (from far away
        // the same angle would throw the board a whole tile), without drawing it again.
        const float turn = std::tan(glm::radians(ShakeDegreesAtEleven * 11.0f / framing.height)) * lens;
        camera->noise.onScreen = true;
        // The angle behind turn falls with height, from 0.5 degrees at 11 to 0.25 at 22.
        camera->noise.screenAmplitude = engine::Float2(turn);
        // Takes effect from the second camera on: with a framing height of 20, the first hangs at
        // 20 and the others at 16.
        reach = 0.8f;
    }
}

void GameCameraBehaviour::OnDestroy() {
    _tween.Kill();
    _shakeTween.Kill();
    // The link retains the entity, so it has to be given up here.
    UnlinkObject(GetGameObject());
}

void GameCameraBehaviour::OnCameraOffset(GameEntity*, float, Float3 offset) {
    for (engine::CameraOffsetExtension* extension : cameraOffsets)
        extension->offset = offset;
}

void GameCameraBehaviour::OnSelectedCamera(GameEntity*, int index) {
    const int n = static_cast<int>(virtualCameras.size());
    // The selected camera gets n + 5, above the others, which rank by list order. With two
    // cameras, index 0 gives 7 and 1, and index 1 gives 2 and 7. An index outside the list leaves
    // the first camera on top.
    for (int i = 0; i < n; ++i)
        virtualCameras[static_cast<std::size_t>(i)]->priority = i == index ? n + 5 : n - i;
}

void GameCameraBehaviour::OnCameraFov(GameEntity*, float value, bool direct) {
    // The handle also serves the orthographic size, so a change to either one stops a running
    // change of the other.
    if (_tween.IsPlaying()) _tween.Kill();
    engine::VirtualCamera* camera = virtualCameras.front();
    if (direct) {
        camera->lens.fieldOfView = value;
        return;
    }
    // Starts from the lens's current value, so a change that interrupts another carries on from
    // where that one had got to.
    _tween = engine::Tween::To([camera] { return camera->lens.fieldOfView; },
                               [camera](float v) { camera->lens.fieldOfView = v; }, value, 1.0f)
                 .SetLink(camera->GetGameObject());
}

void GameCameraBehaviour::OnCameraOrthoSize(GameEntity*, float value, bool direct) {
    if (_tween.IsPlaying()) _tween.Kill();
    engine::VirtualCamera* camera = virtualCameras.front();
    if (direct) {
        camera->lens.orthographicSize = value;
        return;
    }
    _tween = engine::Tween::To([camera] { return camera->lens.orthographicSize; },
                               [camera](float v) { camera->lens.orthographicSize = v; }, value, 1.0f)
                 .SetLink(camera->GetGameObject());
}

void GameCameraBehaviour::OnCameraShake(GameEntity*, int) {
    ShakeCamera();
}

void GameCameraBehaviour::ShakeCamera() {
    // Reads the component, not the event's argument, so a direct call obeys the same rule.
    if (_linkedEntity->cameraShake().Value == -1) return;
    // Drops the stop still pending from an earlier shake. Otherwise a shake begun 0.1 s after
    // another would be cut off after 0.1 s instead of lasting the default 0.2 s.
    _shakeTween.Kill();
    engine::NoiseSettings& noise = virtualCameras.front()->noise;
    noise.amplitudeGain = amplitude;
    noise.frequencyGain = frequency;
    engine::VirtualCamera* camera = virtualCameras.front();
    _shakeTween = engine::Tween::DelayedCall(shakeDuration, [camera] {
                      camera->noise.amplitudeGain = 0.0f;
                      camera->noise.frequencyGain = 0.0f;
                  }).SetLink(GetGameObject());
}
