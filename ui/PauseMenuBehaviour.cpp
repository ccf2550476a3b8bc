#include "ui/PauseMenuBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Time.hpp"
#include "ui/GuiManager.hpp"

namespace {

bool Shown(const engine::GameObject* object) {
    return object && object->ActiveSelf();
}

}  // namespace

bool PauseMenuBehaviour::CanPause() const {
    Contexts& contexts = Contexts::sharedInstance();
    if (contexts.game.isInputInterruption()) return false;
    return contexts.level.hasLevelStage() && contexts.level.levelStage().Stage == Stage::GameStage;
}

void PauseMenuBehaviour::Stop() {
    if (_paused) return;
    _paused = true;
    Contexts::sharedInstance().uI.isPaused(true);
    _timeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
}

void PauseMenuBehaviour::Pause() {
    if (!CanPause()) return;
    Stop();
    if (pausePanel) pausePanel->SetActive(true);
}

void PauseMenuBehaviour::Resume() {
    if (pausePanel) pausePanel->SetActive(false);
    if (confirmPanel) confirmPanel->SetActive(false);
    if (!_paused) return;
    _paused = false;
    Contexts::sharedInstance().uI.isPaused(false);
    engine::Time::SetTimeScale(_timeScale);
}

void PauseMenuBehaviour::AskRestart() {
    if (!CanPause()) return;
    Stop();
    if (confirmPanel) confirmPanel->SetActive(true);
}

void PauseMenuBehaviour::ConfirmRestart() {
    Resume();
    if (gui) gui->RestartClicked();
}

void PauseMenuBehaviour::CancelRestart() {
    if (confirmPanel) confirmPanel->SetActive(false);
    // Asked from the in-play button, play goes on; asked from the menu, the menu is still there.
    if (!Shown(pausePanel)) Resume();
}

void PauseMenuBehaviour::OpenSettings() {
    if (gui) gui->OpenSettings();
}

void PauseMenuBehaviour::Quit() {
    engine::Application::Quit();
}

void PauseMenuBehaviour::Update() {
    Widget::Update();
    // A level that ends for its own reasons (a win decided before the pause) takes the menu away.
    if (_paused && !CanPause()) Resume();
    const bool back = engine::Input::GetKeyDown(engine::Key::Escape);
    const bool start = engine::Input::GetKeyDown(engine::Key::PadStart);
    const bool cancel = back || engine::Input::GetKeyDown(engine::Key::PadB);
    if (!back && !start && !cancel) return;
    // Escape steps back one layer at a time: the question, then the settings, then the menu itself.
    if (Shown(confirmPanel)) {
        if (cancel) CancelRestart();
    } else if (Shown(settingsPanel)) {
        if (cancel && gui) gui->CloseSettings();
    } else if (_paused) {
        Resume();
    } else if (back || start) {
        Pause();
    }
}
