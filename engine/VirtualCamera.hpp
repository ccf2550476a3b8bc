#pragma once
// Virtual cameras and the brain that drives the real camera from the one of highest priority.

#include <cstdint>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Tween.hpp"

namespace engine {

class Camera;

// Lens a virtual camera hands to the real camera.
struct LensSettings {
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

// Extra offset in the camera's own axes, applied after follow and aim.
struct CameraOffsetExtension {
    Float3 offset{0.0f};
    bool enabled = true;
};

// Shake made of fixed sine mixes per axis; gains of 0 switch it off. Deterministic: it depends only on the
// time the camera has been live and the gains.
struct NoiseSettings {
    float amplitudeGain = 0.0f;
    float frequencyGain = 0.0f;
    Float3 positionAmplitude{0.1f, 0.1f, 0.0f};  // world units at gain 1
    Float3 rotationAmplitude{0.5f, 0.5f, 0.5f};  // degrees at gain 1
    float frequency = 10.0f;                     // Hz at gain 1
    // Shakes the picture on the screen (Camera::screenShift) instead of moving and turning the camera.
    bool onScreen = false;
    Float2 screenAmplitude{0.005f, 0.005f};  // screen heights at gain 1
};

// A candidate camera placement. Its own transform places it unless follow / lookAt are set.
class VirtualCamera final : public Component {
  public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other);

    int priority = 10;
    LensSettings lens;
    // Targets are not owned: clear them before destroying their objects.
    Transform* follow = nullptr;  // position = follow's position + followOffset
    Float3 followOffset{0.0f, 0.0f, -10.0f};
    Transform* lookAt = nullptr;  // aim +z at this target
    CameraOffsetExtension offsetExtension;
    NoiseSettings noise;

    // Placement this camera asks for now, noise included.
    Float3 StatePosition() const;
    Quat StateRotation() const;
    // The picture's shift this camera asks for now (zero unless its noise is on the screen).
    Float2 StateScreenShift() const;
    // Advances the noise clock (the brain does it for its live camera).
    void AdvanceNoise(float dt);
    // Order among equal priorities: the most recently enabled wins.
    std::uint64_t ActivationSerial() const { return _serial; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<VirtualCamera>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
    void OnEnable() override;

  private:
    Float3 NoisePosition() const;
    Float3 NoiseRotation() const;
    Float3 BasePosition() const;
    Quat BaseRotation(Float3 position) const;

    float _noiseTime = 0.0f;
    std::uint64_t _serial = 0;
};

// On the real camera's object: every frame, after the late pass, copies the placement and lens of the
// live virtual camera (highest priority among active ones) to its transform and Camera. A change of live
// camera cuts, or blends over blendTime seconds when that is above 0.
class CameraBrain final : public Component {
  public:
    float blendTime = 0.0f;
    Ease blendEase = Ease::InOutSine;

    VirtualCamera* LiveCamera() const { return _live; }
    bool IsBlending() const { return _blendElapsed < _blendDuration; }
    // The engine calls this once per frame with the scaled frame time.
    void UpdateBrain(float dt);

  protected:
    void Attached() override;
    void Detaching() override;

  private:
    friend class VirtualCamera;
    VirtualCamera* Choose() const;

    VirtualCamera* _live = nullptr;
    Float3 _fromPosition{0.0f};
    Quat _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings _fromLens;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
};

}  // namespace engine
