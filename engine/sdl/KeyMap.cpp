/*
 * Turns the physical and the layout key of one SDL event into the engine's Key: one test on the
 * scancode, then runs of neighbouring keys worked out by offset, then a switch for the rest.
 */
#include "engine/sdl/KeyMap.hpp"

namespace engine::sdl {

Key KeyFromSdl(const SDL_Keysym& key) {
    // Tested before the keycode, which for this same key differs from layout to layout.
    if (key.scancode == SDL_SCANCODE_GRAVE) return Key::BackQuote;
    const SDL_Keycode k = key.sym;
    // Needs the letters to be consecutive in Key: c gives A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        // Reached when the layout puts its backquote on another key.
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        default:
            return Key::None;
    }
}

}  // namespace engine::sdl
