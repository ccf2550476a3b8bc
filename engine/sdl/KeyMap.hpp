#pragma once
// SDL key codes to the engine's keys.

#include <SDL2/SDL_keyboard.h>

#include "engine/Input.hpp"

namespace engine::sdl {

// Letters and digits follow the keyboard layout; the backquote is the physical key left of 1, whatever it
// prints. Keys the engine does not know give Key::None.
Key KeyFromSdl(const SDL_Keysym& key);

}  // namespace engine::sdl
