#pragma once

#include "core/Types.hpp"
#include "ecs/Forward.hpp"
#include "engine/Tween.hpp"
#include "ui/Widget.hpp"

namespace engine {
class GameObject;
}

// The tutorial hand: slides from the slot to the target tile, or pulses over a booster's target tile.
class TutorialHandBehaviour final : public Widget,
                                    public IAnyTutorialHandListener,
                                    public IAnyBoosterUseListener,
                                    public IAnyBoosterUseRemovedListener {
  public:
    // The hand graphic, shown and hidden; this widget's own object moves and scales.
    engine::GameObject* hand = nullptr;

    void SetTutorial();
    void SetHandForHammerAndBrush();
    void SetBoosterUse();

    void OnAnyTutorialHand(GameEntity* entity, bool show, Float3 startPosition, Float3 endPosition) override;
    void OnAnyBoosterUse(GameEntity* entity, BoosterType boosterType) override;
    void OnAnyBoosterUseRemoved(GameEntity* entity) override;

    bool IsMoving() const { return moveTween.IsActive(); }
    bool IsPulsing() const { return scaleTween.IsActive(); }

  protected:
    void OnCreate() override;

  private:
    void Stop();
    bool IsBoosterStep() const;

    engine::TweenHandle moveTween;
    engine::TweenHandle scaleTween;
    Float3 startPosition{0.0f};
    Float3 endPosition{0.0f};
    Contexts* _contexts = nullptr;
};
