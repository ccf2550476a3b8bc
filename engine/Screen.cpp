/*
 * Forwards each static query to the current engine's metrics, read afresh on every call.
 */
#include "engine/Screen.hpp"

#include "engine/Engine.hpp"

namespace engine {

int Screen::Width() {
    return Engine::Current().GetScreen().width;
}
int Screen::Height() {
    return Engine::Current().GetScreen().height;
}
float Screen::Dpi() {
    return Engine::Current().GetScreen().dpi;
}

}  // namespace engine
