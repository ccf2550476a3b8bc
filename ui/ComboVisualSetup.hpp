#pragma once

#include <vector>

#include "core/Types.hpp"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

// One combo effect: a glow and particles under a parent, tinted with the combo's colour.
struct ComboVisualSetup {
    engine::GameObject* Parent = nullptr;
    engine::Image* Glow = nullptr;
    std::vector<engine::ParticleSystem*> Particles;

    void Activate(bool b) const;
    // The glow keeps its alpha; each particle gradient's early colour keys (time below 0.1) take c.
    void SetColor(Color c) const;
};
