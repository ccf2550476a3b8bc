#include "views/ViewAssets.hpp"

#include <bit>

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
    return bits == 0 ? 0 : std::countr_zero(bits);
}
