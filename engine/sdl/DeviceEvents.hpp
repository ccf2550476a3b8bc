#pragma once
// Device input pushed into SDL's own queue, so a test drives the window through the very path a keyboard or
// controller takes, without SDL's types leaving the backend.

namespace engine::sdl {

enum class PadButton { A, Start, DpadLeft };
enum class PadAxis { LeftX, LeftY };

// F11 pressed and let go.
void PushFullscreenKeyPress();
void PushPadButton(PadButton button, bool down);
// `value` in SDL's stick range, -32768..32767.
void PushPadAxis(PadAxis axis, int value);
// The left mouse button at window point (x, y); `fromTouch`: the copy SDL makes of a finger's press.
void PushMouseButton(int x, int y, bool down, bool fromTouch = false);
// A finger at a share (x, y) of the window from its top-left.
void PushFinger(float x, float y, bool down);

}  // namespace engine::sdl
