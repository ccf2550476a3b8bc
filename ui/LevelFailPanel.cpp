/*
 * Fills the fail panel with the level summary and offers a retry, which sets the Restart stage.
 */
#include "ui/LevelFailPanel.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "ui/LevelCompletedPanelBehaviour.hpp"

void LevelFailPanel::OnShow() {
    auto& contexts = Contexts::sharedInstance();
    if (summaryText != nullptr) LevelSummary(contexts, summaryText->text);
    int coins = contexts.data.hasCurrency() ? contexts.data.currency().Count : 0;
    // Prepared as if the offers existed, then hidden: only retry is shown.
    engine::Button* buttons[2] = {_extraTimeButton, _skipButton};
    const bool affordable[2] = {coins >= ExtraTimeCost, coins >= SkipCost};
    for (int i = 0; i < 2; ++i) {
        if (buttons[i] == nullptr) continue;
        // With 60 coins the extra time at 50 is affordable and the skip at 125 is not; both
        // buttons are hidden below either way.
        buttons[i]->SetInteractable(affordable[i]);
        if (_buttons[i] != nullptr) _buttons[i]->SetColor(affordable[i] ? _initialColors[i] : _inactiveColor);
        buttons[i]->GetGameObject()->SetActive(false);
    }
}

void LevelFailPanel::Retry() {
    // Sets the stage directly, unlike GuiManager::RestartClicked, which refuses while input is
    // interrupted.
    Contexts::sharedInstance().level.ReplaceLevelStage(Stage::Restart);
}
