#pragma once
// A particle system's live particles as sprite quads, shared by the scene (camera-facing, in the world) and
// the UI canvas (flat, in screen pixels).

#include <algorithm>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Material.hpp"
#include "engine/Particles.hpp"
#include "engine/gl/Atlas.hpp"
#include "engine/gl/Icons.hpp"
#include "engine/gl/QuadBatch.hpp"

namespace engine::gl {

// Soft sprites this small upscale well; larger ones would only fill the atlas.
inline constexpr float kMaxParticlePixels = 256.0f;

// `right` and `up` span a particle of size 1; pixelsAt(size, point) is how many pixels a particle of that
// size covers on screen at that point, for rastering the sprite.
template <class PixelsAt>
void AddParticleQuads(QuadBatch& batch, IconLibrary& icons, const Atlas& atlas, const ParticleSystem& system,
                      Float3 right, Float3 up, PixelsAt&& pixelsAt) {
    const auto* renderer = system.GetGameObject()->GetComponent<ParticleRenderer>();
    const Material* material =
        renderer && renderer->sharedMaterial ? renderer->sharedMaterial.get() : nullptr;
    const Color tint = material ? material->color : Color(1.0f);
    const Mat4 toWorld = system.SimulationToWorld();
    const Particle* particles = system.Particles();
    // Rastered for the largest particle on screen, measured where the particles are: the system's own
    // position may lie at the camera.
    float pixels = 16.0f;
    for (int i = 0; i < system.ParticleCount(); ++i)
        pixels = std::max(pixels,
                          pixelsAt(particles[i].size, Float3(toWorld * Float4(particles[i].position, 1.0f))));
    static const std::string kDefaultIcon = "Particle";
    const std::string& icon = material && !material->texture.empty() ? material->texture : kDefaultIcon;
    const AtlasRegion* region = icons.Get(icon, std::min(pixels, kMaxParticlePixels));
    const AtlasRegion& r = region ? *region : atlas.White();
    const Float2 uvs[4] = {r.At({0, 0}), r.At({0, 1}), r.At({1, 1}), r.At({1, 0})};
    for (int i = 0; i < system.ParticleCount(); ++i) {
        const Particle& p = particles[i];
        const Float3 at = Float3(toWorld * Float4(p.position, 1.0f));
        const Float3 dx = right * (p.size * 0.5f), dy = up * (p.size * 0.5f);
        const Float3 corners[4] = {at - dx - dy, at - dx + dy, at + dx + dy, at + dx - dy};
        batch.Quad(r.page, corners, uvs, p.color * tint);
    }
}

}  // namespace engine::gl
