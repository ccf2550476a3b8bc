#pragma once
// Drives the virtual-camera rig from the camera entity's components: priorities, lens and shake.

#include <vector>

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Tween.hpp"

namespace engine {
class VirtualCamera;
struct CameraOffsetExtension;
}  // namespace engine
class IGameConfig;

// Creates the camera entity (`CameraOffset`, `SelectedCamera`, `CameraShake`) when made and applies its
// changes to the rig. The first virtual camera carries the lens and the noise channel the game drives.
class GameCameraBehaviour final : public engine::Behaviour,
                                  public ICameraOffsetListener,
                                  public ISelectedCameraListener,
                                  public ICameraFovListener,
                                  public ICameraOrthoSizeListener,
                                  public ICameraShakeListener {
  public:
    // `virtualCameras` must hold at least one camera.
    GameCameraBehaviour(std::vector<engine::CameraOffsetExtension*> cameraOffsets,
                        std::vector<engine::VirtualCamera*> virtualCameras);

    std::vector<engine::CameraOffsetExtension*> cameraOffsets;
    std::vector<engine::VirtualCamera*> virtualCameras;
    float amplitude = 1.0f;
    float frequency = 1.0f;
    float shakeDuration = 0.2f;
    // With a configuration the rig frames the board for the screen's aspect whenever that changes.
    const IGameConfig* framingConfig = nullptr;

    void OnCameraOffset(GameEntity* entity, float cameraX, Float3 offset) override;
    void OnSelectedCamera(GameEntity* entity, int index) override;
    void OnCameraFov(GameEntity* entity, float value, bool direct) override;
    void OnCameraOrthoSize(GameEntity* entity, float value, bool direct) override;
    void OnCameraShake(GameEntity* entity, int value) override;
    void ShakeCamera();

    GameEntity* LinkedEntity() const { return _linkedEntity; }

    // Places the rig for the screen's current aspect now.
    void FrameForScreen();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    GameEntity* _linkedEntity = nullptr;
    engine::TweenHandle _tween;
    engine::TweenHandle _shakeTween;
    float _framedAspect = 0.0f;
};
