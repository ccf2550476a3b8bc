/*
 * Switches one combo effect on or off and tints it, skipping parts that are not set.
 */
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
        engine::Gradient& gradient = particles->colorOverLifetime;
        for (std::size_t i = 0; i < gradient.ColorKeys().size(); ++i) {
            // Later keys keep their colours, so particles start out in c and move on to the
            // gradient's own.
            if (gradient.ColorKeys()[i].time < 0.1f) gradient.SetKeyColor(i, c);
        }
    }
}
