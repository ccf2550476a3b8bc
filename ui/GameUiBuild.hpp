#pragma once
// Shared pieces of the UI builder (not for use outside ui/).

#include <vector>

#include "core/Types.hpp"

namespace engine {
class RectTransform;
}
struct GameUi;
class Widget;

namespace ui {

// The interface's palette.
inline constexpr Color kBackdrop{0.07f, 0.08f, 0.15f, 0.92f};
inline constexpr Color kPanel{0.15f, 0.17f, 0.29f, 1.0f};
inline constexpr Color kPanelDark{0.10f, 0.11f, 0.20f, 0.9f};
inline constexpr Color kAccent{0.96f, 0.36f, 0.60f, 1.0f};
inline constexpr Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
inline constexpr Color kBlue{0.30f, 0.58f, 1.0f, 1.0f};
inline constexpr Color kGreen{0.35f, 0.82f, 0.45f, 1.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// Builds the play panel under `root` into ui.panels[PlayPanel] and the play widgets; appends every widget
// it makes to `widgets`, in the order they are to be created.
void BuildPlayPanel(GameUi& ui, engine::RectTransform* root, std::vector<Widget*>& widgets);

// A coin counter ("CoinCounter": icon and "$" text) at the top right of `parent`.
engine::RectTransform* BuildCoinCounter(GameUi& ui, int slot, engine::RectTransform* parent,
                                        std::vector<Widget*>& widgets);

// Where the coin counter's icon sits, as an anchored position under the top-right corner.
inline constexpr Float2 kCoinIconFromTopRight{-290.0f, -90.0f};

}  // namespace ui
