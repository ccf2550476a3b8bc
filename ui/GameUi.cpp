/*
 * Builds the game's interface in code, as one canvas with all panels under it. BuildGameUi calls
 * one builder per panel; each stores the objects that others need in the shared GameUi and adds
 * its widgets to a common list. Clicks are wired to behaviours through small lambdas that hold
 * plain pointers. Widgets get their Create call only after every panel is built and the manager
 * has its pointers, then the manager and the pause menu get theirs. The order of the builders
 * matters, because what is built later covers what came before.
 */
#include "ui/GameUi.hpp"

#include <vector>

#include "engine/Button.hpp"
#include "engine/Canvas.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/ProgramPaths.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Text.hpp"
#include "engine/Toggle.hpp"
#include "ui/CoinTextBehaviour.hpp"
#include "ui/GameUiBuild.hpp"
#include "ui/GuiManager.hpp"
#include "ui/IncrementalButtonBehaviour.hpp"
#include "ui/LevelCompletedPanelBehaviour.hpp"
#include "ui/LevelFailPanel.hpp"
#include "ui/PauseMenuBehaviour.hpp"
#include "ui/SettingsPanelBehaviour.hpp"
#include "ui/SettingsSwitchBehaviour.hpp"
#include "ui/TapToStartBehaviour.hpp"
#include "ui/UiFactory.hpp"

namespace ui {

// The slot picks the entry of ui.coinTexts that this counter fills, so each counter needs its own
// and the number has to lie within that array.
engine::RectTransform* BuildCoinCounter(GameUi& ui, int slot, engine::RectTransform* parent,
                                        std::vector<Widget*>& widgets) {
    auto* counter = Shaped(MakeImage("CoinCounter", parent,
                                     Place::At(kTopRight, {-170.0f, -90.0f}, {300.0f, 96.0f}), kPanelDark),
                           kChipSurface)
                        ->GetRectTransform();
    MakeImage("CoinIcon", counter, Place::At({0.0f, 0.5f}, {30.0f, 0.0f}, {76.0f, 76.0f}), kGold, "ui_coin");
    auto* text =
        Bold(MakeText("CoinText", counter, Place::At(kCenter, {30.0f, 0.0f}, {220.0f, 90.0f}), "$0", 56));
    auto* coins = text->GetGameObject()->AddComponent<CoinTextBehaviour>();
    coins->text = text;
    ui.coinTexts[std::size_t(slot)] = coins;
    // The counter starts listening for coins in its Create, which BuildGameUi calls through this
    // list; a widget left out would keep showing "$0".
    widgets.push_back(coins);
    return counter;
}

namespace {

// An end panel's card: its top `fromTop` under the screen's top edge, its bottom `belowCentre` under the
// centre, as the panel's texts hang from the top and its buttons from the centre.
engine::Image* EndCard(engine::RectTransform* panel, float fromTop, float belowCentre) {
    // For fromTop 170 and belowCentre 370 the height is 200 and the middle sits at -370 + 100 =
    // -270. Half of the 200 up from there gives -170 from the top edge, half down gives -370 from
    // the centre. The card thus grows with the screen while both margins stay fixed.
    const float height = belowCentre - fromTop;  // beyond the half screen between the two anchors
    return Shaped(MakeImage("Card", panel,
                            Place{{0.5f, 0.5f},
                                  {0.5f, 1.0f},
                                  {0.0f, -belowCentre + height / 2},
                                  {1000.0f, height},
                                  {0.5f, 0.5f}},
                            kPanel),
                  kCardSurface);
}

void BuildMainMenu(GameUi& ui, engine::RectTransform* root, std::vector<Widget*>& widgets) {
    auto* panel = MakeImage("MainMenuPanel", root, Place::Fill(), kBackdrop, {}, true)->GetRectTransform();
    ui.panels[std::size_t(PanelType::MainMenu)] = panel->GetGameObject();
    Headline(MakeText("Title", panel, Place::At(kTop, {0.0f, -430.0f}, {960.0f, 200.0f}), "Hue Blocks", 128,
                      kWhite));
    MakeText("Subtitle", panel, Place::At(kTop, {0.0f, -570.0f}, {960.0f, 80.0f}),
             "Mix the colours, clear the lines", 48, Color(0.8f, 0.82f, 0.95f, 1.0f));

    auto* tap = MakeButton("tapToStart", panel, Place::At(kBottom, {0.0f, 620.0f}, {640.0f, 160.0f}), kAccent,
                           "TAP TO START", 64);
    // Its click is connected in BuildGameUi, which sends it to the panel manager.
    ui.tapToStart = tap->GetGameObject()->AddComponent<TapToStartBehaviour>();
    widgets.push_back(ui.tapToStart);

    // The index of a name is also cast to IncrementalButtonType below, so this list has to keep
    // the order of that enum.
    static constexpr const char* kUpgradeNames[4] = {"upgradeRange", "upgradeDamage", "upgradeFireRate",
                                                     "upgradeIncome"};
    for (int i = 0; i < 4; ++i) {
        // The four centres lie at x = -375, -125, 125 and 375. With a width of 230 that leaves
        // gaps of 20.
        auto* button =
            MakeButton(kUpgradeNames[i], panel,
                       Place::At(kBottom, {-375.0f + 250.0f * float(i), 260.0f}, {230.0f, 170.0f}), kPanel);
        auto* rect = button->GetGameObject()->GetComponent<engine::RectTransform>();
        auto* upgrade = button->GetGameObject()->AddComponent<IncrementalButtonBehaviour>();
        upgrade->ButtonType = IncrementalButtonType(i);
        upgrade->button = button;
        upgrade->image = button->GetGameObject()->GetComponent<engine::Image>();
        upgrade->typeText =
            MakeText("Type", rect, Place::At(kCenter, {0.0f, 35.0f}, {220.0f, 70.0f}), "", 40);
        upgrade->priceText =
            MakeText("Price", rect, Place::At(kCenter, {0.0f, -40.0f}, {220.0f, 70.0f}), "", 40);
        // The lambda copies the pointer, as the loop's variables are gone by the time of a click.
        button->OnClick().AddListener([upgrade] { upgrade->OnClick(); });
        ui.upgrades[std::size_t(i)] = upgrade;
        widgets.push_back(upgrade);
    }
}

void BuildLevelComplete(GameUi& ui, engine::RectTransform* root, std::vector<Widget*>& widgets) {
    auto* panel =
        MakeImage("LevelCompletePanel", root, Place::Fill(), kBackdrop, {}, true)->GetRectTransform();
    ui.panels[std::size_t(PanelType::LevelComplete)] = panel->GetGameObject();
    auto* behaviour = panel->GetGameObject()->AddComponent<LevelCompletedPanelBehaviour>();
    ui.levelComplete = behaviour;

    // Slot 1, so this counter does not overwrite the entry of another one.
    BuildCoinCounter(ui, 1, panel, widgets);
    // Starts a little below the coin counter, so the two read as separate things.
    EndCard(panel, 170.0f, 370.0f);
    Headline(MakeText("Header", panel, Place::At(kTop, {0.0f, -460.0f}, {960.0f, 160.0f}), "LEVEL COMPLETE!",
                      96, kGold));
    MakeText("Praise", panel, Place::At(kTop, {0.0f, -590.0f}, {960.0f, 80.0f}), "Well played!", 52, kWhite);
    behaviour->summaryText =
        MakeText("Summary", panel, Place::At(kTop, {0.0f, -680.0f}, {960.0f, 70.0f}), "", 46, kWhite);
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x = -170, 0 and 170. The middle one is larger, 170 against 130, and
        // sits 30 higher.
        const float x = float(i - 1) * 170.0f, size = i == 1 ? 170.0f : 130.0f;
        auto* star =
            MakeImage("Star" + std::to_string(i), panel,
                      Place::At(kTop, {x, i == 1 ? -270.0f : -300.0f}, {size, size}), kGold, "ui_star");
        // Stored from left to right, which is the order the behaviour finds them in.
        behaviour->stars.push_back(star->GetRectTransform());
    }

    // One constant for both the drawn coin and the start of the flying ones, so they cannot drift
    // apart.
    const Float2 rewardCoin{-90.0f, 150.0f};
    MakeImage("RewardCoin", panel, Place::At(kCenter, rewardCoin, {130.0f, 130.0f}), kGold, "ui_coin");
    behaviour->_coinText = Headline(MakeText(
        "RewardText", panel, Place::At(kCenter, {80.0f, 150.0f}, {220.0f, 140.0f}), "75", 110, kWhite));

    auto* claim = MakeButton("claim", panel, Place::At(kCenter, {0.0f, -250.0f}, {520.0f, 170.0f}), kGreen,
                             "CLAIM", 72);
    claim->OnClick().AddListener([behaviour] { behaviour->Claim(); });
    behaviour->claimButton = RectOf(claim->GetGameObject());

    // The flying coins are made once, hidden, and handed to the behaviour, so a claim has no
    // objects to create.
    for (int i = 0; i < 8; ++i) {
        auto* coin = MakeImage("Coin" + std::to_string(i), panel,
                               Place::At(kTopRight, {0.0f, 0.0f}, {90.0f, 90.0f}), kGold, "ui_coin");
        coin->GetGameObject()->SetActive(false);
        behaviour->_moneyImages.push_back(coin->GetRectTransform());
    }
    // Coins rise from the reward coin (an offset from the screen centre) to the counter's icon.
    behaviour->MoneyIconSetup.InitialAnchorPos = rewardCoin;
    // This offset counts from FinalAnchor, the top right corner, while the start counts from the
    // centre. If the counter built by BuildCoinCounter moves, the constant has to follow its icon.
    behaviour->MoneyIconSetup.FinalAnchorPos = kCoinIconFromTopRight;
    behaviour->MoneyIconSetup.FinalAnchor = kTopRight;
    widgets.push_back(behaviour);
}

void BuildLevelFail(GameUi& ui, engine::RectTransform* root, std::vector<Widget*>& widgets) {
    auto* panel = MakeImage("LevelFailPanel", root, Place::Fill(), kBackdrop, {}, true)->GetRectTransform();
    ui.panels[std::size_t(PanelType::LevelFail)] = panel->GetGameObject();
    auto* behaviour = panel->GetGameObject()->AddComponent<LevelFailPanel>();
    ui.levelFail = behaviour;
    // Gives a height of 80 beyond the half screen and a middle at -380: the card runs from 340
    // under the top edge to 420 under the centre, enough to hold the lowest button.
    EndCard(panel, 340.0f, 420.0f);

    Headline(MakeText("Header", panel, Place::At(kTop, {0.0f, -460.0f}, {960.0f, 160.0f}), "OUT OF MOVES", 96,
                      kAccent));
    MakeText("Reason", panel, Place::At(kTop, {0.0f, -590.0f}, {960.0f, 80.0f}),
             "No block fits on the board.", 52, kWhite);
    behaviour->summaryText =
        MakeText("Summary", panel, Place::At(kTop, {0.0f, -680.0f}, {960.0f, 70.0f}), "", 46, kWhite);

    auto* retry = MakeButton("retry", panel, Place::At(kCenter, {0.0f, -100.0f}, {560.0f, 170.0f}), kBlue,
                             "TRY AGAIN", 72);
    retry->OnClick().AddListener([behaviour] { behaviour->Retry(); });

    // The three buttons are 220 apart: extra time at 120, retry at -100, skip at -320. The prices
    // in the labels are fixed text, not taken from a config here.
    auto* extraTime = MakeButton("extraTime", panel, Place::At(kCenter, {0.0f, 120.0f}, {560.0f, 150.0f}),
                                 kPanel, "EXTRA TIME  $50", 52);
    extraTime->OnClick().AddListener([behaviour] { behaviour->ExtraTime(); });
    auto* skip = MakeButton("skip", panel, Place::At(kCenter, {0.0f, -320.0f}, {560.0f, 150.0f}), kPanel,
                            "SKIP LEVEL  $125", 52);
    skip->OnClick().AddListener([behaviour] { behaviour->SkipLevel(); });
    behaviour->_extraTimeButton = extraTime;
    behaviour->_skipButton = skip;
    // The images and the colours below go in the same order, extra time and then skip. A button
    // added to one list needs its entry in the other.
    behaviour->_buttons = {extraTime->GetGameObject()->GetComponent<engine::Image>(),
                           skip->GetGameObject()->GetComponent<engine::Image>()};
    // The same colour that both buttons were given when they were made.
    behaviour->_initialColors = {kPanel, kPanel};
    behaviour->_inactiveColor = Color(0.3f, 0.3f, 0.34f, 1.0f);
    widgets.push_back(behaviour);
}

// A dimmed screen with a window of stacked buttons: the pause menu and the restart question.
engine::RectTransform* MenuWindow(engine::RectTransform* root, const std::string& name, float height,
                                  const std::string& header) {
    // The dimmed panel fills the screen and holds the window. The caller gets the window, to put
    // its buttons in, and reaches the panel through ParentRect() when it has to show or hide the
    // whole.
    auto* panel =
        MakeImage(name, root, Place::Fill(), Color(0.0f, 0.0f, 0.0f, 0.6f), {}, true)->GetRectTransform();
    auto* window = Shaped(MakeImage("Window", panel, Place::At(kCenter, {0.0f, 0.0f}, {820.0f, height}),
                                    kPanel, {}, true),
                          kCardSurface)
                       ->GetRectTransform();
    Headline(
        MakeText("Header", window, Place::At(kTop, {0.0f, -100.0f}, {760.0f, 120.0f}), header, 80, kWhite));
    // These menus are not among ui.panels, so the loop in BuildGameUi that hides the panels does
    // not reach them.
    panel->GetGameObject()->SetActive(false);
    return window;
}

void BuildPauseMenu(GameUi& ui, engine::RectTransform* root) {
    // The behaviour sits on the canvas object and not on a panel of its own, so hiding the menu
    // does not deactivate it.
    auto* pause = ui.canvas->GetGameObject()->AddComponent<PauseMenuBehaviour>();
    ui.pauseMenu = pause;
    pause->gui = ui.gui;

    auto* menu = MenuWindow(root, "PausePanel", 1000.0f, "PAUSED");
    // The window's parent is the dimmed full-screen panel; showing just the window would leave it
    // inside a hidden parent.
    pause->pausePanel = menu->ParentRect()->GetGameObject();
    // Holding the action as a member pointer lets one loop make and wire every button of the menu.
    struct Entry {
        const char* name;
        const char* label;
        Color color;
        void (PauseMenuBehaviour::*action)();
    };
    const Entry entries[] = {{"pauseResume", "RESUME", kGreen, &PauseMenuBehaviour::Resume},
                             {"pauseRestart", "RESTART", kBlue, &PauseMenuBehaviour::AskRestart},
                             {"pauseSettings", "SETTINGS", kBlue, &PauseMenuBehaviour::OpenSettings},
                             {"pauseQuit", "QUIT", kAccent, &PauseMenuBehaviour::Quit}};
    // The buttons come at -280, -450, -620 and -790. At a height of 140 and a step of 170 there
    // are 30 between them.
    float y = -280.0f;
    for (const Entry& e : entries) {
        auto* button =
            MakeButton(e.name, menu, Place::At(kTop, {0.0f, y}, {620.0f, 140.0f}), e.color, e.label, 56);
        // The action is copied into the lambda, since the entries array ends with this function
        // and the click comes later.
        button->OnClick().AddListener([pause, action = e.action] { (pause->*action)(); });
        y -= 170.0f;
    }

    // Built after the pause menu, so the question lies on top when it is asked from there.
    auto* ask = MenuWindow(root, "RestartPanel", 760.0f, "RESTART?");
    pause->confirmPanel = ask->ParentRect()->GetGameObject();
    MakeText("Question", ask, Place::At(kTop, {0.0f, -230.0f}, {760.0f, 90.0f}),
             "This level starts again from zero.", 44, kWhite);
    auto* yes = MakeButton("restartConfirm", ask, Place::At(kBottom, {0.0f, 290.0f}, {620.0f, 130.0f}),
                           kAccent, "RESTART", 56);
    yes->OnClick().AddListener([pause] { pause->ConfirmRestart(); });
    auto* no = MakeButton("restartCancel", ask, Place::At(kBottom, {0.0f, 120.0f}, {620.0f, 130.0f}), kGreen,
                          "KEEP PLAYING", 56);
    no->OnClick().AddListener([pause] { pause->CancelRestart(); });
}

void BuildSettings(GameUi& ui, engine::RectTransform* root, const GameUiOptions& options,
                   std::vector<Widget*>& widgets) {
    auto* gui = ui.gui;
    // A dark round button with its icon drawn light on top, so the gear and the arrow read at a glance.
    const auto iconButton = [root](const std::string& name, Float2 at, const std::string& icon) {
        // The round surface and the icon are separate images, so each keeps its own colour. Both
        // callers use the same size and differ in place, name and icon.
        auto* button = MakeButton(name, root, Place::At(kTopLeft, at, {120.0f, 120.0f}), kPanelDark);
        MakeImage("Icon", ui::RectOf(button->GetGameObject()),
                  Place::At(kCenter, {0.0f, 0.0f}, {84.0f, 84.0f}), Color(1.0f, 1.0f, 1.0f, 1.0f), icon);
        return button;
    };
    auto* settings = iconButton("settings", {100.0f, -90.0f}, "ui_settings");
    settings->OnClick().AddListener([gui] { gui->OpenSettings(); });
    auto* restart = iconButton("restart", {240.0f, -90.0f}, "ui_restart");
    // The menu covers the in-play buttons; the settings panel opened from it covers the menu.
    BuildPauseMenu(ui, root);
    // Added only after BuildPauseMenu, which sets ui.pauseMenu. The lambda copies the pointer as
    // it is at this moment, so an earlier line would capture it unset.
    restart->OnClick().AddListener([pause = ui.pauseMenu] { pause->AskRestart(); });
    ui.settingsButton = settings->GetGameObject();
    ui.restartButton = restart->GetGameObject();
    // Shown by the panel manager once a level is being played.
    ui.settingsButton->SetActive(false);
    ui.restartButton->SetActive(false);

    auto* panel = MakeImage("SettingsPanel", root, Place::Fill(), Color(0.0f, 0.0f, 0.0f, 0.6f), {}, true)
                      ->GetRectTransform();
    auto* behaviour = panel->GetGameObject()->AddComponent<SettingsPanelBehaviour>();
    // The behaviour gets both the address and the local file of the policy from the options, as
    // they were passed to BuildGameUi.
    behaviour->Url = options.privacyPolicyUrl;
    behaviour->File = options.privacyPolicyFile;
    ui.settingsPanel = behaviour;
    auto* window = Shaped(MakeImage("Window", panel, Place::At(kCenter, {0.0f, 0.0f}, {820.0f, 1000.0f}),
                                    kPanel, {}, true),
                          kCardSurface)
                       ->GetRectTransform();
    Headline(MakeText("Header", window, Place::At(kTop, {0.0f, -100.0f}, {760.0f, 120.0f}), "SETTINGS", 80,
                      kWhite));

    using Setting = SettingsSwitchBehaviour::Setting;
    // Makes one row of label and toggle. It captures by reference, which holds because it is
    // called only within this function; the listener it leaves behind copies its own pointer.
    auto makeSwitch = [&](const char* name, const char* label, float y, Setting kind) {
        const bool vibration = kind == Setting::Vibration;
        auto* text = MakeText(std::string(name) + "Label", window,
                              Place::At(kTop, {-150.0f, y}, {400.0f, 100.0f}), label, 56);
        // The label and, further down, the toggle go into vibrationRow together, so the panel can
        // treat the whole row as one.
        if (vibration) behaviour->vibrationRow.push_back(text->GetGameObject());
        engine::GameObject* on = nullptr;
        engine::GameObject* off = nullptr;
        // MakeToggle hands back the objects for the two states through the last two arguments, and
        // the switch takes them over below.
        auto* toggle = MakeToggle(name, window, Place::At(kTop, {230.0f, y}, {220.0f, 100.0f}), &on, &off);
        auto* sw = toggle->GetGameObject()->AddComponent<SettingsSwitchBehaviour>();
        sw->On = on;
        sw->Off = off;
        sw->Toggle = toggle;
        sw->Kind = kind;
        // The toggle's new value is dropped: Switch() takes no argument and is called on each
        // change, whichever way it went.
        toggle->OnValueChanged().AddListener([sw](bool) { sw->Switch(); });
        if (vibration) behaviour->vibrationRow.push_back(toggle->GetGameObject());
        widgets.push_back(sw);
        return sw;
    };
    // The rows are 130 apart, at -270, -400 and -530. With a row height of 100 that leaves 30
    // between them.
    ui.soundSwitch = makeSwitch("sound", "Sound", -270.0f, Setting::Sound);
    ui.musicSwitch = makeSwitch("music", "Music", -400.0f, Setting::Music);
    ui.vibrationSwitch = makeSwitch("vibration", "Vibration", -530.0f, Setting::Vibration);

    auto* privacy = MakeButton("privacy", window, Place::At(kBottom, {0.0f, 290.0f}, {620.0f, 130.0f}), kBlue,
                               "PRIVACY POLICY", 52);
    privacy->OnClick().AddListener([behaviour] { behaviour->OpenPrivacyPolicy(); });
    auto* close = MakeButton("settingsClose", window, Place::At(kBottom, {0.0f, 120.0f}, {620.0f, 130.0f}),
                             kAccent, "CLOSE", 52);
    close->OnClick().AddListener([gui] { gui->CloseSettings(); });

    // The manager and the pause menu both hold this one panel, as settings can be opened from play
    // and from the menu.
    gui->settingsPanel = panel->GetGameObject();
    ui.pauseMenu->settingsPanel = panel->GetGameObject();
    // Hidden by hand for the same reason as the menu windows: it has no entry in ui.panels.
    panel->GetGameObject()->SetActive(false);
    widgets.push_back(behaviour);
}

}  // namespace
}  // namespace ui

std::filesystem::path ShippedPrivacyPolicy() {
    // A copy installed with the program comes first. Without one, a build that defines
    // HB_SOURCE_DOCS points to the source tree, and any other build gives an empty path, which
    // callers have to expect.
    if (auto installed = engine::InstalledBeside("share/doc/hueblocks/privacy.md"); !installed.empty())
        return installed;
#ifdef HB_SOURCE_DOCS
    return std::filesystem::path(HB_SOURCE_DOCS) / "privacy.md";
#else
    return {};
#endif
}

// The returned GameUi holds plain pointers to objects in the scene, so they are of use only while
// those objects live.
GameUi BuildGameUi(const GameUiOptions& options) {
    GameUi ui;
    auto* root = engine::GameObject::Create("GameUi");
    ui.canvas = root->AddComponent<engine::Canvas>();
    ui.canvas->SetSortingOrder(10);
    // A window narrower than 9:16 would cut the top bar and the booster row off at the sides.
    ui.canvas->SetKeepReferenceVisible(true);
    auto* rootRect = ui.canvas->GetRectTransform();
    // The manager is added before the builders run, because the pause menu and the settings copy
    // ui.gui while they are built.
    ui.gui = root->AddComponent<GuiManager>();

    // Gathers the widgets in build order, which is also the order of their Create calls below.
    std::vector<Widget*> widgets;
    // The end panels come after the play panel and the settings last, so each can cover what is
    // under it.
    ui::BuildMainMenu(ui, rootRect, widgets);
    ui::BuildPlayPanel(ui, rootRect, widgets);
    ui::BuildLevelComplete(ui, rootRect, widgets);
    ui::BuildLevelFail(ui, rootRect, widgets);
    ui::BuildSettings(ui, rootRect, options, widgets);
    // Each entry is used without a null check, so every panel type needs a builder that fills its
    // place before this loop.
    for (auto* panel : ui.panels)
        panel->SetActive(false);

    // Handed over only now, since the panels and the two buttons exist only once the builders have
    // run.
    ui.gui->Panels = ui.panels;
    ui.gui->restartButton = ui.restartButton;
    ui.gui->settingsButton = ui.settingsButton;
    auto* gui = ui.gui;
    // The button is found again through the behaviour's object, as GameUi keeps the
    // TapToStartBehaviour and not the button itself.
    ui.tapToStart->GetGameObject()->GetComponent<engine::Button>()->OnClick().AddListener(
        [gui] { gui->MainMenuClicked(); });

    // By now all pointers between widgets are set, so a widget's Create may use them.
    for (auto* widget : widgets)
        widget->Create();
    // Last, so every panel's widgets exist when the main menu opens.
    ui.gui->Create();
    // The pause menu is not in the widget list, so it needs its own call.
    ui.pauseMenu->Create();
    return ui;
}
