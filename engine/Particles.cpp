/*
 * Simulates particles in a preallocated array whose first _count slots are the live ones. Play
 * resets the clock, burst cursor and random generator; Simulate then moves the live particles,
 * emits due bursts and the steady flow, and ends the cycle or loops it. All emission ends in
 * EmitOne, which draws from the system's own generator in a fixed order, so the same seed,
 * settings and steps repeat the same effect. Attaching and detaching keep the scene's list of
 * systems current.
 */
#include "engine/Particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/PortableMath.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
constexpr int kMaxCapacity = 100000;

}  // namespace

ParticleSystem::ParticleSystem(int maxParticles) {
    SetMaxParticles(maxParticles);
}

// Copies the settings and the capacity but no running state: the copy has no live particles and is
// not playing until Play is called.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      simulationSpace(other.simulationSpace),
      colorOverLifetimeEnabled(other.colorOverLifetimeEnabled),
      colorOverLifetime(other.colorOverLifetime),
      randomSeed(other.randomSeed),
      _particles(other._particles.size()) {}

void ParticleSystem::SetMaxParticles(int capacity) {
    const int n = std::clamp(capacity, 0, kMaxCapacity);
    _particles.resize(static_cast<std::size_t>(n));
    // Shrinking drops the particles in the cut-off slots; the count must never exceed the array
    // size.
    _count = std::min(_count, n);
}

namespace {

// Depth first over `object` and its children, inactive ones too, without a list: effects start and stop
// in play.
template <class F>
void VisitSystems(const GameObject& object, const ParticleSystem* skip, F& f) {
    // Other systems on the same object are visited too; skip leaves out the one the caller has
    // already handled.
    for (const auto& component : object.Components()) {
        if (auto* system = ComponentAs<ParticleSystem>(component.get()); system && system != skip) f(*system);
    }
    for (const Transform* child : object.GetTransform()->Children())
        VisitSystems(*child->GetGameObject(), skip, f);
}

}  // namespace

template <class F>
void ParticleSystem::ForEachInChildren(bool withChildren, F f) {
    f(*this);
    // A system without an object has no hierarchy to walk, so only it is handled.
    if (!withChildren || !GetGameObject()) return;
    VisitSystems(*GetGameObject(), this, f);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInChildren(withChildren, [](ParticleSystem& p) {
        // A playing system carries on undisturbed; restarting one takes a Stop first.
        if (p._playing) return;
        // Simulate walks the bursts with a cursor that only moves forward, so they must be in time
        // order; bursts added during play need to keep that order.
        std::sort(p.bursts.begin(), p.bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
        p._playing = true;
        p._emitting = true;
        p._time = 0.0f;
        p._emitCarry = 0.0f;
        p._nextBurst = 0;
        // A zero state would make xorshift return zero forever, so seed 0 becomes 1.
        p._rng = p.randomSeed ? p.randomSeed : 1u;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachInChildren(withChildren, [clear](ParticleSystem& p) {
        p._playing = false;
        p._emitting = false;
        if (clear) p._count = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInChildren(withChildren, [](ParticleSystem& p) { p._count = 0; });
}

float ParticleSystem::NextFloat() {
    // xorshift32: tiny, deterministic, private to this system.
    std::uint32_t x = _rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _rng = x;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never reached.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

// At full capacity the particle is dropped and no random number is used. Otherwise each particle
// takes seven draws, even where min equals max; reordering them changes what every seed produces.
void ParticleSystem::EmitOne() {
    if (_count >= static_cast<int>(_particles.size())) return;
    Particle& p = _particles[static_cast<std::size_t>(_count++)];
    // Direction inside the cone around +z, uniform over the spherical cap.
    const float angle = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
    // Equal steps in the cosine cover equal areas of a sphere. At 25 degrees it ranges from about
    // 0.906 to 1, at 180 from -1 to 1.
    const float cosT = 1.0f - NextFloat() * (1.0f - portable::Cos(angle));
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = NextFloat() * kTwoPi;
    Float3 dir(sinT * portable::Cos(phi), sinT * portable::Sin(phi), cosT);
    // The square root keeps the density even: half the draws land within 0.707 of the radius,
    // which holds half the area.
    const float r = shapeRadius * std::sqrt(NextFloat());
    const float a = NextFloat() * kTwoPi;
    Float3 pos(r * portable::Cos(a), r * portable::Sin(a), 0.0f);
    // World particles take the object's placement once, here. The direction is only rotated, so
    // the object's scale does not change the speed.
    if (simulationSpace == SimulationSpace::World && GetGameObject()) {
        const Transform* t = GetTransform();
        pos = t->TransformPoint(pos);
        dir = t->Rotation() * dir;
    }
    p.position = pos;
    p.velocity = dir * Draw(startSpeed);
    p.startColor = startColor;
    p.color = colorOverLifetimeEnabled ? startColor * colorOverLifetime.Evaluate(0.0f) : startColor;
    p.size = Draw(startSize);
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(Draw(startLifetime), 1e-4f);
    p.age = 0.0f;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

Mat4 ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == SimulationSpace::World || !GetGameObject()) return Mat4(1.0f);
    return GetTransform()->LocalToWorldMatrix();
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Age and move the live particles; the dead are replaced by the last one.
    Float3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::Local && GetGameObject()) {
        // Drawing turns local particles by the object's rotation, so gravity is turned back first
        // to keep pointing down in the world.
        gravity = glm::inverse(GetTransform()->Rotation()) * gravity;
    }
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put, because the particle moved into this slot has not been stepped yet.
            // Array order is therefore not emission order.
            p = _particles[static_cast<std::size_t>(--_count)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (colorOverLifetimeEnabled) p.color = p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
        ++i;
    }

    // Emission follows the movement, so new particles stay at age 0 until the next step.
    if (_emitting) {
        _time += dt;
        for (; _nextBurst < bursts.size() && bursts[_nextBurst].time <= _time; ++_nextBurst) {
            Emit(bursts[_nextBurst].count);
        }
        // The fraction carries over between steps: at 10 per second and 0.016 s steps, the seventh
        // reaches 1.12, emits one and keeps 0.12.
        _emitCarry += std::max(rateOverTime, 0.0f) * dt;
        const int steady = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(steady);
        Emit(steady);
        if (_time >= duration) {
            if (looping && duration > 0.0f) {
                // Keeps the overshoot so loops do not drift: 1.02 s into a 1 s cycle becomes 0.02.
                // A zero duration never gets here and ends after one step.
                _time = std::fmod(_time, duration);
                _nextBurst = 0;
            } else {
                _emitting = false;
            }
        }
    }
    // A finished system counts as playing until its last particle dies; only then can Play start
    // it again without a Stop.
    if (!_emitting && _count == 0) _playing = false;
}

void ParticleSystem::Attached() {
    GetGameObject()->GetScene().List<ParticleSystem>().Add(this);
}

void ParticleSystem::Detaching() {
    GetGameObject()->GetScene().List<ParticleSystem>().Remove(this);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clearing the playing flag as well lets the next OnEnable start afresh.
    Stop(false, true);
}

}  // namespace engine
