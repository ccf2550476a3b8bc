/*
 * Works out the camera height and z that fit the board and both block slots between the BoardTop
 * and ControlsTop screen bands. The area is bounded in world units, the bands become fractions of
 * the screen height, and the two together give the view's scale and shift.
 */
#include "views/BoardFraming.hpp"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.hpp"

namespace {

constexpr float FieldOfView = 15.0f;
// Room around the slot positions for the largest offered block, and around the board area.
constexpr float SlotReach = 0.75f;
constexpr float SlotSideReach = 1.3f;
constexpr float BoardMargin = 0.1f;

}  // namespace

CameraFraming FrameBoard(const IGameConfig& config, float aspect) {
    using namespace screen_bands;
    // Written as a negated comparison so that NaN also falls back to the reference aspect.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = ReferenceWidth / ReferenceHeight;
    const Float2 canvas = CanvasSize(aspect);
    const Float2 top = config.TopRightLimit();
    const Float2 bottom = config.BottomLeftLimit();
    const Float3 main = config.MainBlockGenerationAreaPosition();
    const Float3 second = config.SecondBlockGenerationAreaPosition();

    const float zTop = top.y + BoardMargin;
    const float zBottom = std::min(main.z, second.z) - SlotReach;
    const float xHalf = std::max({std::abs(top.x) + BoardMargin, std::abs(bottom.x) + BoardMargin,
                                  std::abs(main.x) + SlotSideReach, std::abs(second.x) + SlotSideReach});

    // Screen heights as fractions from the bottom; the view's half height at the ground is `k`.
    const float fTop = 1.0f - BoardTop / canvas.y;
    const float fBottom = ControlsTop / canvas.y;
    const float widthShare = std::max(1.0f - 2.0f * SideMargin / canvas.x, 0.1f);
    // The larger of the height's and the width's needs wins, so both fit. The lower limits of 0.05
    // and 0.1 keep the divisors above zero.
    const float k =
        std::max((zTop - zBottom) / (2.0f * std::max(fTop - fBottom, 0.05f)), xHalf / (aspect * widthShare));
    const float fMid = (fTop + fBottom) * 0.5f;

    CameraFraming framing;
    framing.fieldOfView = FieldOfView;
    framing.height = k / std::tan(FieldOfView * 0.5f * 3.14159265f / 180.0f);
    // Shifts the camera so the area's middle lands on the band's middle: with k at 5 and fMid at
    // 0.6, z drops by 1.
    framing.z = (zTop + zBottom) * 0.5f - k * (2.0f * fMid - 1.0f);
    return framing;
}
