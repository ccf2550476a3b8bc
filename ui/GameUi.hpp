#pragma once
// The whole user interface of the game, built as one canvas for a 1080x1920 portrait screen.
//
// Every control has a stable object name a script can press through engine::Ui::FindControl:
//   tapToStart, upgradeRange, upgradeDamage, upgradeFireRate, upgradeIncome   (main menu)
//   hammer, brush, switch, colorinfo, colorinfoClose, boosterInfoClose        (play panel)
//   claim                                                                      (level complete)
//   retry (extraTime and skip exist but stay hidden)                           (level fail)
//   restart, settings                                                          (in-play buttons)
//   sound, music, vibration, privacy, settingsClose                           (settings panel)
//   pauseResume, pauseRestart, pauseSettings, pauseQuit                        (pause menu)
//   restartConfirm, restartCancel                                              (restart question)
// Sprites are looked up by name and are optional (an image without one draws its colour):
//   ui_coin, ui_hammer, ui_brush, ui_switch, ui_palette, ui_lock, ui_arrow, ui_hand, ui_black_block,
//   ui_restart, ui_settings, ui_switch_track, ui_switch_on, ui_switch_off.

#include <array>
#include <filesystem>
#include <string>

#include "ui/BuildSettings.hpp"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Toggle;
}  // namespace engine
class BoosterButtonBehaviour;
class CoinTextBehaviour;
class ComboPanelBehaviour;
class FingerBehaviour;
class GuiManager;
class IncrementalButtonBehaviour;
class LevelCompletedPanelBehaviour;
class LevelFailPanel;
class LevelTextBehaviour;
class PauseMenuBehaviour;
class PlayPanelBehaviour;
class ScorePanelBehaviour;
class SettingsPanelBehaviour;
class SettingsSwitchBehaviour;
class TapToStartBehaviour;
class TutorialHandBehaviour;

// The privacy page shipped with the game: an install's share/doc/hueblocks/privacy.md beside the program,
// else the source tree's docs/privacy.md.
std::filesystem::path ShippedPrivacyPolicy();

// Settings of one build of the UI.
struct GameUiOptions {
    std::string privacyPolicyUrl = PrivacyPolicyUrl;  // wins over the file when set
    std::filesystem::path privacyPolicyFile = ShippedPrivacyPolicy();
};

// The built interface: the canvas and every widget, owned by the scene.
struct GameUi {
    engine::Canvas* canvas = nullptr;
    GuiManager* gui = nullptr;
    // Indexed by PanelType.
    std::array<engine::GameObject*, 4> panels{};

    TapToStartBehaviour* tapToStart = nullptr;
    std::array<IncrementalButtonBehaviour*, 4> upgrades{};

    PlayPanelBehaviour* playPanel = nullptr;
    BoosterButtonBehaviour* hammer = nullptr;
    BoosterButtonBehaviour* brush = nullptr;
    BoosterButtonBehaviour* blockSwitch = nullptr;
    ComboPanelBehaviour* comboPanel = nullptr;
    ScorePanelBehaviour* scorePanel = nullptr;
    LevelTextBehaviour* levelText = nullptr;
    // The play panel's counter and the level-complete panel's, where the reward coins land.
    std::array<CoinTextBehaviour*, 2> coinTexts{};
    TutorialHandBehaviour* tutorialHand = nullptr;
    FingerBehaviour* finger = nullptr;

    LevelCompletedPanelBehaviour* levelComplete = nullptr;
    LevelFailPanel* levelFail = nullptr;

    engine::GameObject* restartButton = nullptr;
    engine::GameObject* settingsButton = nullptr;
    SettingsPanelBehaviour* settingsPanel = nullptr;
    SettingsSwitchBehaviour* soundSwitch = nullptr;
    SettingsSwitchBehaviour* musicSwitch = nullptr;
    SettingsSwitchBehaviour* vibrationSwitch = nullptr;
    PauseMenuBehaviour* pauseMenu = nullptr;
};

// Builds the interface in the current engine's scene against Contexts::sharedInstance() and creates every
// widget; the main menu is open afterwards. Build it after the contexts and before the first frame.
GameUi BuildGameUi(const GameUiOptions& options = {});
