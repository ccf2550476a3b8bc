#pragma once

#include <array>

#include "ecs/Forward.hpp"
#include "ui/Widget.hpp"

namespace engine {
class GameObject;
}

// Shows the panel of the level stage and the two in-play buttons; target of the main-menu and
// level-complete controls.
class GuiManager final : public Widget, public IAnyLevelStageListener, public IAnyLevelCompletedListener {
  public:
    // Indexed by PanelType.
    std::array<engine::GameObject*, 4> Panels{};
    engine::GameObject* settingsButton = nullptr;
    engine::GameObject* restartButton = nullptr;
    engine::GameObject* settingsPanel = nullptr;

    void OpenPanel(PanelType type);
    void ClosePanel(PanelType type);
    void MainMenuClicked();
    void LevelCompleteClicked();
    // The in-play restart button: rebuilds the level, except while the level is already ending.
    void RestartClicked();
    void OpenSettings();
    void CloseSettings();

    void OnAnyLevelStage(LevelEntity* entity, Stage stage) override;
    void OnAnyLevelCompleted(GameEntity* entity) override;

  protected:
    void OnCreate() override;

  private:
    void SetInPlayButtons(bool active);

    Contexts* _contexts = nullptr;
};
