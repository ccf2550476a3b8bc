/*
 * Adds a text to its scene's Text registry on attach and removes it on detach.
 */
#include "engine/Text.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

void Text::Attached() {
    GetGameObject()->GetScene().List<Text>().Add(this);
}
void Text::Detaching() {
    GetGameObject()->GetScene().List<Text>().Remove(this);
}

}  // namespace engine
