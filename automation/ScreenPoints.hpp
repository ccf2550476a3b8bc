#pragma once
// Where on screen the game's things are, for anything that plays it by pointer: scripts, the autoplayer and
// the browser page's automation.

#include "core/Types.hpp"

class GameSession;

// Screen pixel (origin bottom-left) of a world point through the main camera; throws ScriptError without one.
Float2 ScreenOfWorld(const Float3& world);
// Screen pixel where the finger must be for the held block's main cube to hover over `cell`; throws
// ScriptError when there is no tile there.
Float2 DragTargetFor(GameSession& session, Int2 cell);
// Screen pixel of the block in the main slot; throws ScriptError when the slot is empty.
Float2 MainBlockScreen(GameSession& session);
