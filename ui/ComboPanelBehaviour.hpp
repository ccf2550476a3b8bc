#pragma once

#include "ecs/Forward.hpp"
#include "ui/Widget.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The combo banner: its message and the fill that drains with the combo timer.
class ComboPanelBehaviour final : public Widget,
                                  public IAnyComboTimerListener,
                                  public IAnyComboCounterListener,
                                  public IAnyToastTextListener {
  public:
    engine::Text* scoreText = nullptr;
    engine::Image* fillImage = nullptr;

    void OnAnyComboTimer(GameEntity* entity, float value) override;
    void OnAnyComboCounter(GameEntity* entity, int value) override;
    // Praise replaces the banner's message, so a new one never piles onto the last.
    void OnAnyToastText(GameEntity* entity, const std::string& text, Color color) override;

  protected:
    void OnCreate() override;
    void OnShow() override;
    void OnStart() override;

  private:
    Contexts* _contexts = nullptr;
};
