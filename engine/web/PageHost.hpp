#pragma once
// The page around the browser program (web/hueblocks-page.js): what it asks of the program and what the
// program tells it, so that the program itself needs no browser header.

// Keeps a function the page calls by name (window.hueblocks) in the module, though nothing in C++ calls it.
#define HB_PAGE_EXPORT __attribute__((used))

namespace engine::web {

// The seed the page's address asked for (?seed=N), or the page's own random one.
unsigned PageSeed();
// The page shows the message in place of the game.
void TellPageFailed(const char* message);
// The page hides its loading bar and notes the time to the first frame.
void TellPageFirstFrame();
// Hands `frame` to the browser's frame loop (once a display refresh) and returns at once.
void RunFrameLoop(void (*frame)());

}  // namespace engine::web
