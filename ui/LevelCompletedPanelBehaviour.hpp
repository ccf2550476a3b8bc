#pragma once

#include <vector>

#include "core/Types.hpp"
#include "ecs/Forward.hpp"
#include "ui/Widget.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// Where the reward coins start and where they fly (anchored positions under FinalAnchor).
struct MoneyImageSetup {
    Float2 InitialAnchorPos{0.0f};
    Float2 FinalAnchorPos{0.0f};
    Float2 FinalAnchor{1.0f, 1.0f};
};

// The level-complete panel: shows the reward and pays it with a coin flight, once per showing.
class LevelCompletedPanelBehaviour final : public Widget {
  public:
    engine::Text* _coinText = nullptr;
    // The first coin carries the reward; at least one is required.
    std::vector<engine::RectTransform*> _moneyImages;
    MoneyImageSetup MoneyIconSetup;

    void Claim();
    void Continue();
    bool ContinueClicked() const { return _continueClicked; }

  protected:
    void OnShow() override;
    void OnHide() override;

  private:
    void LandFirstCoin();

    Contexts* _contexts = nullptr;
    bool _continueClicked = false;
};
