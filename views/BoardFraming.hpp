#pragma once
// Screen bands shared by the camera and the interface, and the camera that frames the board and the slots
// between them. Band edges are canvas units measured from the screen's top or bottom edge.

#include "core/Types.hpp"

class IGameConfig;

namespace screen_bands {

constexpr float ReferenceWidth = 1080.0f;
constexpr float ReferenceHeight = 1920.0f;
// Level, coins and the score bar.
constexpr float HudBottom = 270.0f;
// Tutorial and black-cube cards, the tutorial's closing words.
constexpr float CardTop = 280.0f;
constexpr float CardBottom = 540.0f;
// The combo banner and the praise texts.
constexpr float BannerTop = 550.0f;
constexpr float BannerBottom = 670.0f;
// The board's area starts below this (from the top) ...
constexpr float BoardTop = 690.0f;
// ... and the slots end above this (from the bottom), where the booster buttons and prices begin.
constexpr float ControlsTop = 330.0f;
// Kept free at the left and right edges.
constexpr float SideMargin = 30.0f;

// The canvas follows the screen's height, or its width on screens narrower than the reference, so the
// reference width always fits.
inline bool FollowsWidth(float aspect) {
    return aspect < ReferenceWidth / ReferenceHeight;
}
inline Float2 CanvasSize(float aspect) {
    if (!(aspect > 0.0f)) return Float2(ReferenceWidth, ReferenceHeight);
    if (FollowsWidth(aspect)) return Float2(ReferenceWidth, ReferenceWidth / aspect);
    return Float2(ReferenceHeight * aspect, ReferenceHeight);
}

}  // namespace screen_bands

// A camera straight above the board: its position and vertical field of view.
struct CameraFraming {
    float height = 11.0f;  // above the ground plane
    float z = 0.0f;        // world z it hangs over
    float fieldOfView = 15.0f;
};

// A long lens, so a cube shows little of its sides and stays inside its tile: the board area and the
// slots fill the band between the banner and the controls at any screen aspect.
CameraFraming FrameBoard(const IGameConfig& config, float aspect);
