/*
 * Queues synthetic keyboard, controller, mouse and touch events in SDL's own event queue, so code
 * polling SDL meets them as it would real input. Each function fills a zeroed event and pushes it;
 * SDL copies the event, so a local is enough.
 */
#include "engine/sdl/DeviceEvents.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine::sdl {

void PushFullscreenKeyPress() {
    // Both halves are queued in one call, down before up, so the key is not left held.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    }
}

void PushPadButton(PadButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    switch (button) {
        case PadButton::A:
            e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
            break;
        case PadButton::Start:
            e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
            break;
        case PadButton::DpadLeft:
            e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            break;
    }
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushPadAxis(PadAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis == PadAxis::LeftX ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
    // Clamped before narrowing to 16 bits: 40000 becomes 32767 instead of wrapping to -25536.
    e.caxis.value = Sint16(std::clamp(value, -32768, 32767));
    SDL_PushEvent(&e);
}

void PushMouseButton(int x, int y, bool down, bool fromTouch) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // SDL marks mouse events it derives from touches with this id, so a handler can tell them from
    // a real mouse.
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushFinger(float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    // Down and up share one id, so they read as the same finger. SDL touch positions are
    // normalised to 0..1, unlike the pixel positions of mouse events.
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

}  // namespace engine::sdl
