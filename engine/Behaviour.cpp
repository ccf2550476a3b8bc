/*
 * Joins the scene's Behaviour list on attach and leaves it on detach, whether or not the component
 * is enabled.
 */
#include "engine/Behaviour.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

void Behaviour::Attached() {
    GetGameObject()->GetScene().List<Behaviour>().Add(this);
}

void Behaviour::Detaching() {
    GetGameObject()->GetScene().List<Behaviour>().Remove(this);
}

}  // namespace engine
