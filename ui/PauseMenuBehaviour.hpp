#pragma once

#include "ui/Widget.hpp"

namespace engine {
class GameObject;
}
class GuiManager;

// The pause menu over a stopped game (Escape or a controller's Start during play) and the question asked
// before a restart, from the menu or the in-play button. While either is open the game's clock stands.
class PauseMenuBehaviour final : public Widget {
  public:
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* confirmPanel = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    GuiManager* gui = nullptr;

    bool Paused() const { return _paused; }
    // Refused unless a level is being played and not already ending.
    void Pause();
    void Resume();
    // Opens the restart question (pausing first); a level already ending refuses, as the restart would.
    void AskRestart();
    void ConfirmRestart();
    void CancelRestart();
    void OpenSettings();
    void Quit();

    void Update() override;

  private:
    bool CanPause() const;
    void Stop();

    bool _paused = false;
    float _timeScale = 1.0f;  // what the clock ran at before the pause
};
