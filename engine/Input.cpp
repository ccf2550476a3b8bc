/*
 * Turns button and key reports into held states and one-frame edges, which the static Input calls
 * read from the current engine. ClearEdges has to run before a frame's events, or old edges would
 * show again.
 */
#include "engine/Input.hpp"

#include "engine/Engine.hpp"

namespace engine {

// Held states stay, so a key kept down still reads as held next frame.
void InputState::ClearEdges() {
    _buttonDown.fill(false);
    _buttonUp.fill(false);
    _keyDown.fill(false);
    _keyUp.fill(false);
}

void InputState::SetButton(int button, bool down) {
    // A repeated report changes nothing, so a held button gives one down edge. Press and release
    // within one frame leave both edges set and held false.
    if (!Valid(button) || _buttonHeld[button] == down) return;
    _buttonHeld[button] = down;
    (down ? _buttonDown : _buttonUp)[button] = true;
}

void InputState::SetKey(Key key, bool down) {
    if (!ValidKey(key)) return;
    const int k = static_cast<int>(key);
    if (_keyHeld[k] == down) return;
    _keyHeld[k] = down;
    (down ? _keyDown : _keyUp)[k] = true;
}

bool Input::GetMouseButtonDown(int button) {
    return Engine::Current().GetInput().ButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    return Engine::Current().GetInput().Button(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Engine::Current().GetInput().ButtonUp(button);
}
Float3 Input::MousePosition() {
    return Float3(Engine::Current().GetInput().Pointer(), 0.0f);
}
PointerKind Input::GetPointerKind() {
    return Engine::Current().GetInput().Kind();
}
bool Input::GetKeyDown(Key key) {
    return Engine::Current().GetInput().KeyDown(key);
}
bool Input::GetKey(Key key) {
    return Engine::Current().GetInput().KeyHeld(key);
}
bool Input::GetKeyUp(Key key) {
    return Engine::Current().GetInput().KeyUp(key);
}

}  // namespace engine
