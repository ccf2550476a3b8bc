/*
 * Virtual cameras work out a placement from their targets, offsets and noise; the brain picks one
 * per update and writes the result to its own transform and Camera. Both kinds register in scene
 * lists when attached, which is how the brain finds its candidates and how a departing virtual
 * camera finds the brains still pointing at it. During a blend the brain mixes from a captured
 * start pose towards the live camera's current state.
 */
#include "engine/VirtualCamera.hpp"

#include <cmath>

#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/PortableMath.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Two incommensurate sines per channel: smooth, aperiodic-looking, fully deterministic.
float Wobble(float t, float phase) {
    // The weights add up to 1, so the result stays within -1 to 1 and an amplitude is the peak it
    // can reach.
    return 0.6f * portable::Sin(kTwoPi * t + phase) + 0.4f * portable::Sin(kTwoPi * 2.31f * t + 1.7f * phase);
}

// Builds right, up and forward columns so that +z points along `forward`; (0, 0, 1) gives the
// identity. A near-zero direction also gives the identity, and one straight up or down, where the
// cross product vanishes, takes +x as right.
Quat LookRotation(Float3 forward) {
    if (glm::length(forward) <= 1e-6f) return Quat(1, 0, 0, 0);
    const Float3 f = glm::normalize(forward);
    Float3 r = glm::cross(Float3(0, 1, 0), f);
    if (glm::length(r) < 1e-6f) r = Float3(1, 0, 0);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

}  // namespace

// The noise clock and activation serial are left at 0: a copy starts its own shake and gets a
// serial when enabled. Targets are shared with the original.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      priority(other.priority),
      lens(other.lens),
      follow(other.follow),
      followOffset(other.followOffset),
      lookAt(other.lookAt),
      offsetExtension(other.offsetExtension),
      noise(other.noise) {}

// The offset is in world axes and ignores the target's rotation: a target at (3, 1, 0) with the
// default offset gives (3, 1, -10).
Float3 VirtualCamera::BasePosition() const {
    return follow ? follow->Position() + followOffset : GetTransform()->Position();
}

Quat VirtualCamera::BaseRotation(Float3 position) const {
    return lookAt ? LookRotation(lookAt->Position() - position) : GetTransform()->Rotation();
}

Float3 VirtualCamera::NoisePosition() const {
    if (noise.onScreen) return Float3(0.0f);
    const float t = _noiseTime;
    return noise.amplitudeGain * noise.positionAmplitude *
           Float3(Wobble(t, 0.3f), Wobble(t, 2.1f), Wobble(t, 4.4f));
}

Float3 VirtualCamera::NoiseRotation() const {
    if (noise.onScreen) return Float3(0.0f);
    const float t = _noiseTime;
    return noise.amplitudeGain * noise.rotationAmplitude *
           Float3(Wobble(t, 1.1f), Wobble(t, 3.3f), Wobble(t, 5.2f));
}

// Aim is taken from the base position, before the extension offset and noise, so these slide the
// camera along its own axes without turning it back to the target.
Float3 VirtualCamera::StatePosition() const {
    Float3 p = BasePosition();
    const Quat r = BaseRotation(p);
    if (offsetExtension.enabled) p += r * offsetExtension.offset;
    return p + r * NoisePosition();
}

Quat VirtualCamera::StateRotation() const {
    const Float3 p = BasePosition();
    // Multiplying on the right turns the shake about the camera's own axes.
    return BaseRotation(p) * EulerToQuat(NoiseRotation());
}

Float2 VirtualCamera::StateScreenShift() const {
    if (!noise.onScreen) return Float2(0.0f);
    const float t = _noiseTime;
    return noise.amplitudeGain * noise.screenAmplitude * Float2(Wobble(t, 3.3f), Wobble(t, 1.1f));
}

void VirtualCamera::AdvanceNoise(float dt) {
    if (noise.frequencyGain != 0.0f && std::isfinite(dt)) {
        // Wrapping at 1000 keeps the float precise without a jump: it is 1000 full cycles of
        // Wobble's first sine and 2310 of its second.
        _noiseTime = std::fmod(_noiseTime + dt * noise.frequency * noise.frequencyGain, 1000.0f);
    }
}

void VirtualCamera::Attached() {
    GetGameObject()->GetScene().List<VirtualCamera>().Add(this);
}

void VirtualCamera::Detaching() {
    Scene& scene = GetGameObject()->GetScene();
    scene.List<VirtualCamera>().Remove(this);
    // Clears the pointer in each brain, which would otherwise dangle. The next camera chosen then
    // cuts in, as there is no live one to blend from.
    for (CameraBrain* brain : scene.List<CameraBrain>()) {
        if (brain->_live == this) brain->_live = nullptr;
    }
}

void VirtualCamera::OnEnable() {
    _serial = GetGameObject()->GetScene().NextSerial();
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : GetGameObject()->GetScene().List<VirtualCamera>()) {
        if (!v->IsActiveAndEnabled() || v->GetGameObject()->IsDestroyed()) continue;
        // With equal priorities the higher serial wins: of 10 (serial 4) and 10 (serial 7) the
        // second is chosen, but 11 (serial 1) beats both.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationSerial() > best->ActivationSerial())) {
            best = v;
        }
    }
    return best;
}

void CameraBrain::UpdateBrain(float dt) {
    VirtualCamera* next = Choose();
    Transform* t = GetTransform();
    Camera* camera = GetGameObject()->GetComponent<Camera>();
    if (next != _live) {
        if (_live && blendTime > 0.0f) {
            // Blend from wherever the camera is now, so a switch during a blend stays smooth.
            _fromPosition = t->Position();
            _fromRotation = t->Rotation();
            if (camera) {
                _fromLens = LensSettings{camera->fieldOfView, camera->orthographicSize, camera->nearClipPlane,
                                         camera->farClipPlane};
            }
            _blendElapsed = 0.0f;
            _blendDuration = blendTime;
        } else {
            // Equal values mean no blend, which also ends one still running.
            _blendElapsed = _blendDuration = 0.0f;
        }
        _live = next;
    }
    // With no candidate, the transform and lens keep their last values.
    if (!_live) return;
    _live->AdvanceNoise(dt);

    Float3 position = _live->StatePosition();
    Quat rotation = _live->StateRotation();
    LensSettings lens = _live->lens;
    if (_blendElapsed < _blendDuration) {
        // The switching frame counts too: with a blend time of 0.5 and dt 0.1, the first mix is
        // already eased from 0.2.
        _blendElapsed += std::max(dt, 0.0f);
        // Frame times summed in floats fall a hair short of the blend time.
        if (_blendElapsed + 1e-5f >= _blendDuration) _blendElapsed = _blendDuration;
        const float u = EaseValue(blendEase, std::min(_blendElapsed / _blendDuration, 1.0f));
        position = glm::mix(_fromPosition, position, u);
        rotation = portable::Slerp(_fromRotation, rotation, u);
        lens.fieldOfView = glm::mix(_fromLens.fieldOfView, lens.fieldOfView, u);
        lens.orthographicSize = glm::mix(_fromLens.orthographicSize, lens.orthographicSize, u);
        lens.nearClipPlane = glm::mix(_fromLens.nearClipPlane, lens.nearClipPlane, u);
        lens.farClipPlane = glm::mix(_fromLens.farClipPlane, lens.farClipPlane, u);
    }
    t->SetPosition(position);
    t->SetRotation(rotation);
    if (camera) {
        // Not blended, but written every update, so a shift left by the previous camera is
        // cleared.
        camera->screenShift = _live->StateScreenShift();
        camera->fieldOfView = lens.fieldOfView;
        camera->orthographicSize = lens.orthographicSize;
        camera->nearClipPlane = lens.nearClipPlane;
        camera->farClipPlane = lens.farClipPlane;
    }
}

void CameraBrain::Attached() {
    GetGameObject()->GetScene().List<CameraBrain>().Add(this);
}
void CameraBrain::Detaching() {
    GetGameObject()->GetScene().List<CameraBrain>().Remove(this);
}

}  // namespace engine
