#pragma once

#include "ecs/Forward.hpp"
#include "ui/Widget.hpp"

namespace engine {
class Text;
}

// "Level " and the level number as the player counts it.
class LevelTextBehaviour final : public Widget, public IAnyLevelNumberListener {
  public:
    engine::Text* text = nullptr;

    void OnAnyLevelNumber(DataEntity* entity, int number) override;

  protected:
    void OnCreate() override;
    void OnShow() override;

  private:
    Contexts* _contexts = nullptr;
};
