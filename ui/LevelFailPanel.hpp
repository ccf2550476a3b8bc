#pragma once

#include <array>

#include "core/Types.hpp"
#include "ui/Widget.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The level-fail panel: retry is the one action offered.
class LevelFailPanel final : public Widget {
  public:
    // Coins an extra-time or skip offer would need.
    static constexpr int ExtraTimeCost = 50;
    static constexpr int SkipCost = 125;

    engine::Text* summaryText = nullptr;  // level, score and target
    engine::Button* _extraTimeButton = nullptr;
    engine::Button* _skipButton = nullptr;
    // Index 0 extra time, 1 skip.
    std::array<engine::Image*, 2> _buttons{};
    std::array<Color, 2> _initialColors{Color(1.0f), Color(1.0f)};
    Color _inactiveColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Retry();
    // Offers without behaviour in this game; their buttons stay hidden.
    void ExtraTime() {}
    void SkipLevel() {}

  protected:
    void OnShow() override;
};
