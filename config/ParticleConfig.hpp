#pragma once
// Materials of the explosion particles, one per cube colour.

#include <string>

// The seven explosion materials in particle-index order: 0 dead, 1 pink ... 6 green.
struct ExplodeParticleMaterials {
    std::string DeadMaterial, PinkMaterial, YellowMaterial, BlueMaterial, RedMaterial, PurpleMaterial,
        GreenMaterial;

    // An index outside 0..6 picks the dead material.
    const std::string& MaterialAt(int index) const {
        switch (index) {
            case 1:
                return PinkMaterial;
            case 2:
                return YellowMaterial;
            case 3:
                return BlueMaterial;
            case 4:
                return RedMaterial;
            case 5:
                return PurpleMaterial;
            case 6:
                return GreenMaterial;
            default:
                return DeadMaterial;
        }
    }
};

// Read-only view of the particle configuration.
class IParticleConfig {
  public:
    virtual ~IParticleConfig() = default;
    virtual const ::ExplodeParticleMaterials& ExplodeParticleMaterials() const = 0;
};

// Particle configuration asset.
class ScriptableParticleConfig final : public IParticleConfig {
  public:
    const ::ExplodeParticleMaterials& ExplodeParticleMaterials() const override {
        return _explodeParticleMaterials;
    }
    void ExplodeParticleMaterials(::ExplodeParticleMaterials value) {
        _explodeParticleMaterials = std::move(value);
    }

  private:
    ::ExplodeParticleMaterials _explodeParticleMaterials;
};
