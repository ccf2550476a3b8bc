/*
 * Declares the upgrade button, whose price follows from the level held by its linked entity.
 */
#pragma once

#include "core/Saturating.hpp"
#include "core/Types.hpp"
#include "ecs/Contexts.hpp"
#include "ui/Widget.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// An upgrade button: raises its persisted upgrade level for 200 coins per current level.
class IncrementalButtonBehaviour final : public Widget, public IAnyCurrencyListener {
  public:
    static constexpr int PricePerLevel = 200;

    // Picks the saved level, the label and the sprite index, so it has to be set before OnStart.
    IncrementalButtonType ButtonType = IncrementalButtonType::Range;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* typeText = nullptr;

    int Level() const;
    int Price() const { return SaturatingMul(Level(), PricePerLevel); }

    void OnClick();
    void OnAnyCurrency(DataEntity* entity, int count) override;

  protected:
    void OnStart() override;

  private:
    void Initialize();
    void TrySetSprite();

    Contexts* _contexts = nullptr;
    // Null until OnStart; until then Level answers 1 and clicks do nothing.
    UIEntity* _linkedEntity = nullptr;
    // Set after one lookup with a config, whether or not a sprite was found.
    bool _spriteSet = false;
};
