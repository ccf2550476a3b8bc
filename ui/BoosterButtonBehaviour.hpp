#pragma once

#include <vector>

#include "core/Types.hpp"
#include "ecs/Forward.hpp"
#include "ui/Widget.hpp"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Text;
class Transform;
}  // namespace engine

// A booster button: locked until its level, priced, stocked; a press buys if needed and arms or
// cancels the booster. The switch button is free and turns its icon.
class BoosterButtonBehaviour final : public Widget, public IAnyCurrencyListener {
  public:
    BoosterType boosterType = BoosterType::Hammer;
    engine::GameObject* counterParent = nullptr;  // optional
    engine::GameObject* priceParent = nullptr;
    engine::GameObject* rewardParent = nullptr;
    engine::GameObject* lockParent = nullptr;
    engine::Text* countText = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* unlockLevelText = nullptr;
    std::vector<engine::Graphic*> graphics;
    engine::Button* button = nullptr;
    engine::Transform* rotateTransform = nullptr;

    void OnBoosterButtonClicked();
    void UseBooster();
    void RotateButton();
    void SetButton();
    void SetGraphics();

    void OnAnyCurrency(DataEntity* entity, int count) override;

  protected:
    void OnCreate() override;
    void OnShow() override;

  private:
    bool IsLocked() const;

    Contexts* _contexts = nullptr;
};
