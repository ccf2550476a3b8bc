/*
 * Turns configuration values into material names and layers, and names into shared materials
 * created on first request.
 */
#include "views/ViewAssets.hpp"

#include <bit>

#include "config/BlockConfig.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"

engine::MaterialPtr ViewMaterial(const std::string& name) {
    engine::ResourceStore& store = engine::Engine::Current().GetResources();
    if (engine::MaterialPtr material = store.FindMaterial(name)) return material;
    engine::MaterialPtr material = engine::MakeMaterial(name);
    store.AddMaterial(material);
    return material;
}

int LayerOfMask(int layerMask) {
    const auto bits = static_cast<unsigned>(layerMask);
    // Zero is handled apart because counting its trailing zeros would give the full bit width. A
    // mask of 12 (binary 1100) gives layer 2.
    return bits == 0 ? 0 : std::countr_zero(bits);
}

const std::string& BlockMaterialName(const IBlockConfig& config, Int3 c, bool rainbow) {
    if (rainbow) return config.RainbowMaterial();
    // Each family by its exact pattern of present and absent colours; anything else shows pink.
    const bool p = c.x > 0, y = c.y > 0, b = c.z > 0;
    // Absent means exactly zero, so a negative amount is neither present nor absent and falls
    // through to pink. For example, (1, 0, 2) gives purple and (0, 0, 0) gives pink.
    const bool noP = c.x == 0, noY = c.y == 0, noB = c.z == 0;
    if (p && noY && noB) return config.PinkMaterial();
    if (noP && y && noB) return config.YellowMaterial();
    if (noP && noY && b) return config.BlueMaterial();
    if (p && y && noB) return config.RedMaterial();
    if (p && noY && b) return config.PurpleMaterial();
    if (noP && y && b) return config.GreenMaterial();
    if (p && y && b) return config.BlackMaterial();
    return config.PinkMaterial();
}

std::string GhostMaterialName(const std::string& cubeMaterial) {
    std::string name;
    GhostMaterialName(cubeMaterial, name);
    return name;
}

const std::string& GhostMaterialName(const std::string& cubeMaterial, std::string& out) {
    // The buffer is overwritten before the source name is read, so the two must not be the same
    // string.
    out.assign("Ghost").append(cubeMaterial);
    return out;
}
