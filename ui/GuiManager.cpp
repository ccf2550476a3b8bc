/*
 * Keeps the visible panel in step with the level stage and turns button clicks into stage changes.
 * Clicks write a stage to the level context, and the listeners registered in OnCreate answer by
 * choosing a panel and toggling the restart and settings buttons. OnCreate has to run before a
 * click handler, since the handlers use _contexts unchecked.
 */
#include "ui/GuiManager.hpp"

#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"

void GuiManager::OnCreate() {
    _contexts = &Contexts::sharedInstance();
    _contexts->level.CreateEntity()->AddAnyLevelStageListener(this);
    _contexts->game.CreateEntity()->AddAnyLevelCompletedListener(this);
    OpenPanel(PanelType::MainMenu);
}

// One pass switches the matching slot on and the others off, so at most one panel of the array is
// active; null slots are skipped.
void GuiManager::OpenPanel(PanelType type) {
    for (std::size_t i = 0; i < Panels.size(); ++i) {
        if (Panels[i] != nullptr) Panels[i]->SetActive(int(i) == int(type));
    }
}

void GuiManager::ClosePanel(PanelType type) {
    if (auto* panel = Panels[std::size_t(type)]) panel->SetActive(false);
}

void GuiManager::MainMenuClicked() {
    _contexts->level.ReplaceLevelStage(Stage::GameStage);
    OpenPanel(PanelType::PlayPanel);
}

void GuiManager::LevelCompleteClicked() {
    _contexts->level.ReplaceLevelStage(Stage::MainMenu);
}

void GuiManager::RestartClicked() {
    // Once a win or a loss is decided its stage change is already scheduled; a restart now would let
    // it land on the rebuilt level.
    if (_contexts->game.isInputInterruption()) return;
    _contexts->level.ReplaceLevelStage(Stage::Restart);
}

void GuiManager::OpenSettings() {
    if (settingsPanel != nullptr) settingsPanel->SetActive(true);
}

void GuiManager::CloseSettings() {
    if (settingsPanel != nullptr) settingsPanel->SetActive(false);
}

void GuiManager::OnAnyLevelStage(LevelEntity*, Stage stage) {
    switch (stage) {
        case Stage::MainMenu:
            // The MainMenu stage is only passed through: a finished level lands here and moves
            // straight on to play.
            _contexts->level.ReplaceLevelStage(Stage::GameStage);
            OpenPanel(PanelType::PlayPanel);
            break;
        case Stage::GameStage:
            OpenPanel(PanelType::PlayPanel);
            break;
        case Stage::FinishComplete:
            OpenPanel(PanelType::LevelComplete);
            break;
        case Stage::FinishFail:
            OpenPanel(PanelType::LevelFail);
            break;
        // Other stages, such as Restart, leave the open panel alone.
        default:
            break;
    }
    SetInPlayButtons(stage == Stage::GameStage);
}

void GuiManager::OnAnyLevelCompleted(GameEntity*) {
    // Hides the buttons at the win itself, without waiting for the FinishComplete stage.
    SetInPlayButtons(false);
}

void GuiManager::SetInPlayButtons(bool active) {
    if (restartButton != nullptr) restartButton->SetActive(active);
    if (settingsButton != nullptr) settingsButton->SetActive(active);
}
