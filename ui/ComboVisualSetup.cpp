#include "ui/ComboVisualSetup.hpp"

#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/Particles.hpp"

void ComboVisualSetup::Activate(bool b) const {
    if (Parent != nullptr) Parent->SetActive(b);
}

void ComboVisualSetup::SetColor(Color c) const {
    if (Glow != nullptr) Glow->SetColor(Color(c.r, c.g, c.b, Glow->Alpha()));
    for (auto* particles : Particles) {
        if (particles == nullptr) continue;
        auto colorKeys = particles->colorOverLifetime.ColorKeys();
        for (auto& key : colorKeys) {
            if (key.time < 0.1f) key.color = c;
        }
        particles->colorOverLifetime.SetKeys(std::move(colorKeys), particles->colorOverLifetime.AlphaKeys());
    }
}
