/*
 * Passes calls between the program and hooks on the page's Module object; a missing failure or
 * first-frame hook is skipped.
 */
#include "engine/web/PageHost.hpp"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, hb_page_failed, (const char* message), {
    if (Module.hbFailed) Module.hbFailed(UTF8ToString(message));
});

// The unsigned shift turns a missing seed into 0.
EM_JS(unsigned, hb_page_seed, (), {
    return Module.hbSeed >>> 0;
});

EM_JS(void, hb_page_first_frame, (), {
    if (Module.hbFirstFrame) Module.hbFirstFrame();
});
// clang-format on

}  // namespace

namespace engine::web {

unsigned PageSeed() {
    return hb_page_seed();
}

void TellPageFailed(const char* message) {
    hb_page_failed(message);
}

void TellPageFirstFrame() {
    hb_page_first_frame();
}

// Rate 0 follows the browser's refresh; false lets the caller's stack unwind normally.
void RunFrameLoop(void (*frame)()) {
    emscripten_set_main_loop(frame, 0, false);
}

}  // namespace engine::web
