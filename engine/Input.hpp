#pragma once
// Pointer and keyboard state of the frame, fed by the backend, and the static Input facade.

#include <array>

#include "engine/Math.hpp"

namespace engine {

// Keys the game and tools test for.
enum class Key : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    BackQuote,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // A game controller's buttons, by position on the common layout (A bottom, B right, X left, Y top).
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Count
};

// What moves the pointer. A finger hides what it touches and a mouse cursor does not, so a drag keeps the
// block further from a finger. Scripted input (headless runs, scripts, older recordings) counts as touch.
enum class PointerKind : int { Touch = 0, Mouse, Pen };

// Per-frame input state. "Down"/"Up" are true only in the frame the change was applied.
class InputState {
  public:
    static constexpr int kButtons = 3;

    // Clears the one-frame flags; the engine calls it before applying the frame's events.
    void ClearEdges();
    void SetPointer(Float2 position) { _pointer = position; }
    void SetPointerKind(PointerKind kind) { _pointerKind = kind; }
    void SetButton(int button, bool down);
    void SetKey(Key key, bool down);

    bool ButtonDown(int button) const { return Valid(button) && _buttonDown[button]; }
    bool Button(int button) const { return Valid(button) && _buttonHeld[button]; }
    bool ButtonUp(int button) const { return Valid(button) && _buttonUp[button]; }
    Float2 Pointer() const { return _pointer; }
    // The kind of the latest pointer event; touch before any.
    PointerKind Kind() const { return _pointerKind; }
    bool KeyDown(Key key) const { return ValidKey(key) && _keyDown[static_cast<int>(key)]; }
    bool KeyHeld(Key key) const { return ValidKey(key) && _keyHeld[static_cast<int>(key)]; }
    bool KeyUp(Key key) const { return ValidKey(key) && _keyUp[static_cast<int>(key)]; }

  private:
    static bool Valid(int b) { return b >= 0 && b < kButtons; }
    static bool ValidKey(Key k) { return k > Key::None && k < Key::Count; }

    static constexpr int kKeys = static_cast<int>(Key::Count);
    Float2 _pointer{0.0f};
    PointerKind _pointerKind = PointerKind::Touch;
    std::array<bool, kButtons> _buttonDown{}, _buttonHeld{}, _buttonUp{};
    std::array<bool, kKeys> _keyDown{}, _keyHeld{}, _keyUp{};
};

// Static access to the current engine's input. Positions are screen pixels, origin bottom-left, y up.
class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // z is always 0.
    static Float3 MousePosition();
    static PointerKind GetPointerKind();
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
};

}  // namespace engine
