#include "views/BoosterTool.hpp"

#include "engine/Engine.hpp"
#include "engine/Scene.hpp"

bool BoosterTool::IsAnimating(BoosterType type) {
    if (!engine::Engine::HasCurrent()) return false;
    // Aiming is rare and the scene holds few behaviours, so a walk beats keeping a second registry.
    for (engine::Behaviour* behaviour : engine::Engine::Current().GetScene().List<engine::Behaviour>()) {
        const auto* tool = engine::ComponentAs<const BoosterTool>(behaviour);
        if (tool && tool->_type == type && tool->_animating) return true;
    }
    return false;
}
