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

}  // namespace engine::sdl
