#pragma once
// What a drawn frame cost (kept apart from the renderer so callers need no GL header).

namespace engine::gl {

// Draw calls by part, and how much was redrawn.
struct FrameStats {
    int drawCalls = 0;
    int maskCalls = 0;  // readying the changed tiles
    int sceneCalls = 0;
    int uiCalls = 0;
    int consoleCalls = 0;
    int redrawnRects = 0;       // rectangles of changed tiles; 0: nothing had changed
    float redrawnShare = 0.0f;  // of the frame's pixels, 0..1
    float layerShare = 0.0f;    // of the frame's pixels, redrawn in the scene layer
};

}  // namespace engine::gl
