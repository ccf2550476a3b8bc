#pragma once
// Particle systems: bursts and steady emission simulated into a fixed-capacity array a renderer draws.

#include <cstdint>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Gradient.hpp"
#include "engine/Material.hpp"
#include "engine/Math.hpp"

namespace engine {

// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
    Float3 position{0.0f};
    Float3 velocity{0.0f};
    Color startColor{1.0f};
    Color color{1.0f};
    float size = 1.0f;
    float lifetime = 1.0f;
    float age = 0.0f;
};

// A number of particles emitted at once, at a time into each cycle.
struct ParticleBurst {
    float time = 0.0f;  // seconds into the system's duration
    int count = 10;
};

// A value drawn uniformly between min and max for each particle.
struct MinMax {
    float min = 1.0f;
    float max = 1.0f;
};

// Local: particles move with the object; World: they stay where they were emitted.
enum class SimulationSpace { Local, World };

// Emits particles along its object's +z within a cone and moves them under gravity. Simulated in scaled
// time by the engine while its object is active; deactivating stops and clears it. Random draws come from
// its own generator seeded with randomSeed at every Play, so effects never disturb the game's generator.
class ParticleSystem final : public Component {
  public:
    explicit ParticleSystem(int maxParticles = 256);
    ParticleSystem(const ParticleSystem& other);

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;  // play whenever the object becomes active
    MinMax startLifetime{1.0f, 1.0f};
    MinMax startSpeed{5.0f, 5.0f};
    MinMax startSize{1.0f, 1.0f};
    Color startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 downwards (world -y)
    float rateOverTime = 10.0f;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25.0f;  // cone half-angle in degrees; 180 emits in every direction
    float shapeRadius = 0.0f;  // emission disc radius in the object's x-y plane
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    std::uint32_t randomSeed = 1;

    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless clear.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    bool IsAlive() const { return _count > 0 || _emitting; }
    // Emits `count` particles at once (capped by capacity).
    void Emit(int count);

    int MaxParticles() const { return static_cast<int>(_particles.size()); }
    void SetMaxParticles(int capacity);
    int ParticleCount() const { return _count; }
    const Particle* Particles() const { return _particles.data(); }
    // The object's world matrix when simulating in local space, else identity.
    Mat4 SimulationToWorld() const;

    // Advances by dt seconds; the engine calls it once per frame.
    void Simulate(float dt);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleSystem>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class F>
    void ForEachInChildren(bool withChildren, F f);
    float NextFloat();
    float Draw(MinMax range) { return range.min + (range.max - range.min) * NextFloat(); }
    void EmitOne();

    std::vector<Particle> _particles;  // capacity fixed outside play
    int _count = 0;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    std::size_t _nextBurst = 0;
    std::uint32_t _rng = 1;
};

// Draw settings of a particle system on the same object.
class ParticleRenderer final : public Component {
  public:
    ParticleRenderer() = default;
    explicit ParticleRenderer(MaterialPtr material) : sharedMaterial(std::move(material)) {}
    ParticleRenderer(const ParticleRenderer& other)
        : Component(other), sharedMaterial(other.sharedMaterial) {}

    MaterialPtr sharedMaterial;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleRenderer>(*this); }
};

}  // namespace engine
