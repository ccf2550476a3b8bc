#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/UiFixture.hpp"
#include "engine/Audio.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "engine/Time.hpp"
#include "engine/Toggle.hpp"
#include "engine/UrlOpener.hpp"
#include "systems/Extentions.hpp"
#include "ui/BackgroundMusicBehaviour.hpp"
#include "ui/GuiManager.hpp"
#include "ui/LevelCompletedPanelBehaviour.hpp"

namespace {

using Kind = engine::RecordingAnalyticsSink::Kind;

class Panels : public testing_support::UiFixture {
  protected:
    std::string TextOf(const std::string& name) { return Find(name)->GetComponent<engine::Text>()->text; }
    // Searches direct children only and returns null when none has the name. It is needed where
    // the same child names, such as On and Off, appear under several controls.
    engine::GameObject* Child(const std::string& parent, const std::string& child) {
        for (auto* t : Find(parent)->GetTransform()->Children())
            if (t->GetGameObject()->Name() == child) return t->GetGameObject();
        return nullptr;
    }
    // Sets the stage directly, without playing a level to reach it, and runs one frame so the
    // panels can react before they are checked.
    void Stage(Stage stage) {
        contexts().level.ReplaceLevelStage(stage);
        Frames(1);
    }
};

TEST_F(Panels, MainMenuLastsOneFrameThenPlayStartsWithItsButtons) {
    Build();
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("PlayPanel"));

    Frames(1);
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_TRUE(Shown("PlayPanel"));
    EXPECT_FALSE(Shown("restart")) << "hidden until GameStage arrives";
    // The start event waits for GameStage and not for the play panel, so nothing has been recorded
    // yet.
    EXPECT_TRUE(analytics.events.empty());

    Frames(1);
    EXPECT_TRUE(Shown("restart"));
    EXPECT_TRUE(Shown("settings"));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0], (engine::RecordingAnalyticsSink::Event{Kind::Started, 1, {}, 0}));
}

TEST_F(Panels, EachStageShowsItsPanelAndOnlyPlayKeepsTheButtons) {
    Build();
    Frames(2);
    // The member type is written ::Stage because the fixture's Stage method hides the enum.
    // Stage::FinishFail still works, since a name before :: is looked up among types and
    // namespaces only.
    struct Case {
        ::Stage stage;
        const char* panel;
    };
    const Case cases[] = {{Stage::FinishFail, "LevelFailPanel"},
                          {Stage::Restart, "LevelFailPanel"},
                          {Stage::GameStage, "PlayPanel"},
                          {Stage::LevelEnd, "PlayPanel"},
                          {Stage::FinishComplete, "LevelCompletePanel"}};
    // The cases share one session, so each starts from the panel the case before it left. LevelEnd
    // keeps the play panel but not its buttons, which is why the buttons are checked against the
    // stage and not against the panel.
    for (const auto& c : cases) {
        Stage(c.stage);
        for (const char* panel : {"MainMenuPanel", "PlayPanel", "LevelCompletePanel", "LevelFailPanel"})
            EXPECT_EQ(Shown(panel), std::string(panel) == c.panel) << int(c.stage) << " " << panel;
        EXPECT_EQ(Shown("restart"), c.stage == Stage::GameStage) << int(c.stage);
        EXPECT_EQ(Shown("settings"), c.stage == Stage::GameStage) << int(c.stage);
    }
}

TEST_F(Panels, AWinHidesTheInPlayButtonsAtOnce) {
    Build();
    Frames(2);
    // Only the completed flag changes; the stage is still GameStage. The buttons must go at this
    // point, or a restart could be asked for after the win.
    contexts().game.isLevelCompleted(true);
    Frames(1);
    EXPECT_FALSE(Shown("restart"));
    EXPECT_FALSE(Shown("settings"));
    EXPECT_TRUE(Shown("PlayPanel"));
}

TEST_F(Panels, RestartAsksFirstAndIsRefusedOnceTheLevelIsAlreadyEnding) {
    Build();
    Frames(2);
    // This flag marks a level whose end is already decided. The press must then open no question
    // and leave the stage alone.
    contexts().game.isInputInterruption(true);
    Press("restart");
    EXPECT_FALSE(Shown("RestartPanel"));
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::GameStage);

    contexts().game.isInputInterruption(false);
    Press("restart");
    ASSERT_TRUE(Shown("RestartPanel"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game stands while the question is open";
    Press("restartCancel");
    EXPECT_FALSE(Shown("RestartPanel"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::GameStage);

    Press("restart");
    Press("restartConfirm");
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::Restart);
    // Confirming must set time running again as well as change the stage, or the restarted level
    // would stand still.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Panels, EscapeOpensThePauseMenuAndStepsBackOneLayerAtATime) {
    Build();
    Frames(2);
    // A key press is only picked up when a frame runs, so each one is followed by a frame.
    const auto key = [&](engine::Key k) {
        headless->PressKey(k);
        Frames(1);
    };
    key(engine::Key::Escape);
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Settings opens on top of the pause menu. The next Escape closes only that top layer, and the
    // same holds for the restart question below.
    Press("pauseSettings");
    EXPECT_TRUE(Shown("SettingsPanel"));
    key(engine::Key::Escape);
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("PausePanel"));
    Press("pauseRestart");
    EXPECT_TRUE(Shown("RestartPanel"));
    key(engine::Key::Escape);
    EXPECT_FALSE(Shown("RestartPanel"));
    EXPECT_TRUE(Shown("PausePanel")) << "cancelling the question keeps the menu asked from";
    // PadStart acts like Escape here: it closes the menu when nothing lies over it, and opens it
    // again on the next press.
    key(engine::Key::PadStart);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    key(engine::Key::PadStart);
    EXPECT_TRUE(Shown("PausePanel"));
    Press("pauseResume");
    EXPECT_FALSE(Shown("PausePanel"));

    key(engine::Key::Escape);
    Press("pauseQuit");
    EXPECT_TRUE(engine->QuitRequested());

    // No menu over a level that is already ending.
    contexts().game.isInputInterruption(true);
    key(engine::Key::Escape);
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(Panels, ClaimPaysTheRewardOnceWithTwoPulsesOneSecondApart) {
    store.SetInt(Registry::CoinCountKey, 120);
    Build();
    Frames(2);
    Stage(Stage::FinishComplete);
    ASSERT_TRUE(Shown("LevelCompletePanel"));
    EXPECT_EQ(TextOf("RewardText"), "75");

    Press("claim");
    // The second press comes while the first claim is still running and must be ignored; otherwise
    // the coins would end at 270 instead of 195.
    Press("claim");
    const auto claimed = engine->GetClock().time;
    Seconds(1.0f);
    EXPECT_EQ(contexts().data.currency().Count, 120) << "the coins are still flying";
    // After one second only the first pulse has played. The second comes within the next quarter
    // second, as do the coins: 120 + 75 = 195.
    ASSERT_EQ(haptics.played.size(), 1u);
    Seconds(0.25f);
    EXPECT_EQ(contexts().data.currency().Count, 195);
    EXPECT_EQ(store.GetInt(Registry::CoinCountKey), 195);
    EXPECT_EQ(haptics.played, std::vector<engine::HapticPreset>(2, engine::HapticPreset::LightImpact));
    EXPECT_GT(engine->GetClock().time - claimed, 1.2);
    EXPECT_TRUE(Shown("PlayPanel")) << "the reward ends the level";

    // Showing the panel again makes the claim button work once more, so another 75 brings 195 to
    // 270.
    Stage(Stage::FinishComplete);
    Press("claim");
    Seconds(1.3f);
    EXPECT_EQ(contexts().data.currency().Count, 270) << "a new showing pays again";
}

TEST_F(Panels, NoPulseWithVibrationOff) {
    store.SetInt(Registry::VibrationKey, 0);
    Build();
    Frames(2);
    Stage(Stage::FinishComplete);
    Press("claim");
    // 1.3 seconds is past the moment of the payment and of the second pulse, so an empty list
    // means that both were left out. The reward itself is still paid.
    Seconds(1.3f);
    EXPECT_EQ(contexts().data.currency().Count, 75);
    EXPECT_TRUE(haptics.played.empty());
}

TEST_F(Panels, TheFailPanelOffersOnlyRetryWhateverTheCoins) {
    Build();
    Frames(2);
    // The amounts lie on either side of the two prices, 50 and 125: 40 affords neither, 60 only
    // the extra time, 200 both.
    for (int coins : {40, 60, 200}) {
        SCOPED_TRACE(coins);
        contexts().data.ReplaceCurrency(coins);
        Stage(Stage::FinishFail);
        EXPECT_TRUE(Shown("retry"));
        EXPECT_FALSE(Shown("extraTime"));
        EXPECT_FALSE(Shown("skip"));
        // The hidden buttons can still be found and keep following the coins, although the player
        // is not shown them.
        EXPECT_EQ(Find("extraTime")->GetComponent<engine::Button>()->Interactable(), coins >= 50);
        EXPECT_EQ(Find("skip")->GetComponent<engine::Button>()->Interactable(), coins >= 125);
        Press("retry");
        EXPECT_EQ(contexts().level.levelStage().Stage, Stage::Restart);
        // Goes back to play so that the next round enters the fail stage anew.
        Stage(Stage::GameStage);
    }
}

TEST_F(Panels, SwitchesAreSavedAtOnceAndShownAsSavedWhenReopened) {
    Build();
    Frames(2);
    struct Case {
        const char* control;
        const char* key;
    };
    for (const Case c : {Case{"vibration", Registry::VibrationKey}, Case{"sound", Registry::SoundKey},
                         Case{"music", Registry::MusicKey}}) {
        SCOPED_TRACE(c.control);
        Press("settings");
        ASSERT_TRUE(Shown("SettingsPanel"));
        EXPECT_TRUE(contexts().uI.settingsPanel().IsActive);
        Press(c.control);
        // The default of -1 tells a switch that was never saved from one saved as off.
        EXPECT_EQ(store.GetInt(c.key, -1), 0);
        Press("settingsClose");
        EXPECT_FALSE(contexts().uI.settingsPanel().IsActive);

        Press("settings");
        auto* toggle = Find(c.control);
        EXPECT_FALSE(toggle->GetComponent<engine::Toggle>()->IsOn());
        EXPECT_TRUE(Child(c.control, "Off")->ActiveInHierarchy());
        EXPECT_FALSE(Child(c.control, "On")->ActiveInHierarchy());
        // Turns the switch back on, which checks the other direction too.
        Press(c.control);
        EXPECT_EQ(store.GetInt(c.key, -1), 1);
        Press("settingsClose");
    }
}

// The music and the sounds have a switch each, and one never silences the other; the pause menu and a
// window away from focus turn the music down or hold it.
TEST_F(Panels, MusicFollowsItsOwnSwitchAndThePauseMenu) {
    Build();
    engine::GameObject::Create("BackgroundMusic")->AddComponent<BackgroundMusicBehaviour>();
    // The volume takes time to settle, so a second passes before it is compared with the player's
    // own volume.
    Seconds(1.0f);
    engine::MusicPlayer& music = engine->GetMusic();
    const auto& device = headless->Music();
    EXPECT_EQ(device.track, BackgroundMusicBehaviour::Track);
    EXPECT_FLOAT_EQ(device.volume, music.Volume());
    // With the sounds off no sound entity is created, so a null result means silence. The music is
    // judged separately, by the track on the device.
    const auto soundPlays = [&] {
        return Extentions::CreateSoundEntity(contexts(), {}, "BlockPlaceSound") != nullptr;
    };

    Press("settings");
    Press("music");
    Frames(1);  // the player follows the switch in the next frame
    EXPECT_EQ(store.GetInt(Registry::MusicKey, -1), 0);
    EXPECT_EQ(device.track, "");
    EXPECT_TRUE(soundPlays());
    Press("music");
    Press("sound");
    Frames(1);
    EXPECT_EQ(store.GetInt(Registry::SoundKey, -1), 0);
    EXPECT_EQ(device.track, BackgroundMusicBehaviour::Track);
    EXPECT_FALSE(soundPlays());
    Press("sound");
    Press("settingsClose");

    headless->PressKey(engine::Key::Escape);
    Seconds(1.0f);
    ASSERT_TRUE(Shown("PausePanel"));
    // The pause menu turns the music down to a fraction of its volume and leaves it playing, while
    // losing focus further down pauses the device.
    EXPECT_FLOAT_EQ(device.volume, music.Volume() * engine::MusicPlayer::HeldGain);
    Press("pauseResume");
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(device.volume, music.Volume());

    headless->SetFocus(false);
    Frames(2);
    EXPECT_TRUE(device.paused);
    headless->SetFocus(true);
    Seconds(1.0f);
    EXPECT_FALSE(device.paused);
    EXPECT_FLOAT_EQ(device.volume, music.Volume());
    // Only the music switch stops and restarts the track. A third start would mean that the pause
    // menu or the loss of focus had begun it again.
    EXPECT_EQ(device.starts, 2) << "started, and again after the switch was turned back on";
}

TEST_F(Panels, VibrationIsOfferedOnlyWhereARumbleCanBeFelt) {
    Build();
    Frames(2);
    // The last false shows that the row is hidden again after having been shown, so the check is
    // made at each opening of the settings and not just once.
    for (bool rumble : {false, true, false}) {
        SCOPED_TRACE(rumble);
        headless->SetRumbleAvailable(rumble);
        Press("settings");
        EXPECT_EQ(Shown("vibration"), rumble);
        EXPECT_EQ(Shown("vibrationLabel"), rumble);
        EXPECT_TRUE(Shown("sound"));
        Press("settingsClose");
    }
}

class PrivacyPolicy : public testing_support::UiFixture {
  protected:
    void SetUp() override {
        // Records the command line instead of starting a program, and reports success so that the
        // caller carries on as if a viewer had opened.
        engine::UrlOpener::SetSpawner([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // The spawner is shared by the whole process and the lambda holds this fixture's address, so
    // it must be cleared before the fixture goes away.
    void TearDown() override { engine::UrlOpener::SetSpawner({}); }
    std::vector<std::vector<std::string>> launched;
};

// Headless, the page is noted for the dump and no viewer is started.
TEST_F(PrivacyPolicy, OpensThePageShippedWithTheGameAsAFile) {
    Build();
    Frames(2);
    Press("settings");
    Press("privacy");
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(headless->OpenedUrls().size(), 1u);
    const std::filesystem::path page = headless->OpenedUrls()[0];
    EXPECT_EQ(page.filename(), "privacy.md");
    EXPECT_TRUE(page.is_absolute());
    // Reads the page itself, because a path can look right without a file behind it. If it cannot
    // be opened the text stays empty and the search fails.
    std::ifstream text(page);
    std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("sends nothing"), std::string::npos) << page;
}

TEST_F(PrivacyPolicy, AWebAddressChosenAtTheBuildWinsOverThePage) {
    // Must be set before Build for the session to use it. The list then holds this address alone,
    // so the shipped page is not opened as well.
    options.privacyPolicyUrl = "https://example.org/hueblocks/privacy";
    Build();
    Frames(2);
    Press("settings");
    Press("privacy");
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(headless->OpenedUrls(), std::vector<std::string>{"https://example.org/hueblocks/privacy"});
}

TEST_F(PrivacyPolicy, APageThatIsNotAFileIsNeverStarted) {
    // A relative path, a missing file, a directory and a name with a line break are all refused
    // before the spawner is reached.
    for (const char* file : {"docs/privacy.md", "/nonexistent/privacy.md", "/tmp", "/tmp/a\nb"}) {
        EXPECT_FALSE(engine::UrlOpener::OpenFile(file)) << file;
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(PrivacyPolicy, AnAddressThatIsNotAWebPageIsNeverStarted) {
    options.privacyPolicyUrl = "file:///etc/passwd";
    Build();
    Frames(2);
    Press("settings");
    Press("privacy");
    EXPECT_TRUE(launched.empty());
    // The refused address is not even noted, and the shipped page is not opened in its place.
    EXPECT_TRUE(headless->OpenedUrls().empty());
}

}  // namespace
