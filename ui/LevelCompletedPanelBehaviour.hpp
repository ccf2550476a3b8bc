#pragma once

#include <string>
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
// "Level N   Score S / T" for the end panels, written into `out` (a kept string, so showing a panel
// allocates nothing once warm).
void LevelSummary(Contexts& contexts, std::string& out);

class LevelCompletedPanelBehaviour final : public Widget, public IAnyLevelCompletedListener {
  public:
    engine::Text* _coinText = nullptr;
    engine::Text* summaryText = nullptr;  // level, score and target
    engine::RectTransform* claimButton = nullptr;
    std::vector<engine::RectTransform*> stars;
    // The first coin carries the reward; at least one is required.
    std::vector<engine::RectTransform*> _moneyImages;
    MoneyImageSetup MoneyIconSetup;

    void Claim();
    void Continue();
    bool ContinueClicked() const { return _continueClicked; }
    // The level and its target move on before the panel opens, so the summary is taken at the win.
    void OnAnyLevelCompleted(GameEntity* entity) override;

  protected:
    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;

  private:
    void LandFirstCoin();

    Contexts* _contexts = nullptr;
    bool _continueClicked = false;
    // Empty until a win; room for the longest summary, so that a win allocates nothing.
    std::string _summary = [] {
        std::string text;
        text.reserve(96);
        return text;
    }();
};
