#pragma once

#include "ecs/Forward.hpp"
#include "ui/Widget.hpp"

namespace engine {
class Text;
}

// The coin counter: "$" and the short form of the coins owned.
class CoinTextBehaviour final : public Widget, public IAnyCurrencyListener {
  public:
    engine::Text* text = nullptr;

    void OnAnyCurrency(DataEntity* entity, int count) override;

  protected:
    void OnCreate() override;
    void OnShow() override;

  private:
    Contexts* _contexts = nullptr;
};
