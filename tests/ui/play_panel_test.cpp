/*
 * Drives the play panel through a full UI scene and checks what the player sees and what gets
 * stored. A test first puts its stock, coins, stored flags and tutorial steps in place, then
 * StartAt builds the scene at a level and runs two frames. From there it presses buttons by object
 * name or replaces values in the game and data contexts, and lets frames or seconds pass so the
 * panel can react. Checks read three sides of the same action: the objects on screen, the armed
 * booster in the game context, and the coins, stock and flags that are kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/UiFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Text.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "engine/UiTween.hpp"
#include "ui/BoosterButtonBehaviour.hpp"
#include "ui/GuiManager.hpp"
#include "ui/PlayPanelBehaviour.hpp"
#include "ui/TutorialHandBehaviour.hpp"

namespace {

class PlayPanel : public testing_support::UiFixture {
  protected:
    // Builds and plays the level with 0-based index `level`.
    void StartAt(int level) {
        // The stored level counts from 0 while lock texts and tutorial steps count from 1, so
        // StartAt(4) plays level 5. The value has to be in the store before Build sets up the
        // scene.
        store.SetInt(Registry::LevelNoKey, level);
        Build();
        Frames(2);
    }
    // Looks at direct children only and takes the first match, hidden ones included, so a deeper
    // object needs nested calls such as Lock and then LockText. It returns null when no child has
    // the name, and the callers use the result unchecked.
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        for (auto* t : parent->GetTransform()->Children())
            if (t->GetGameObject()->Name() == name) return t->GetGameObject();
        return nullptr;
    }
    engine::Button* ButtonOf(const std::string& name) { return Find(name)->GetComponent<engine::Button>(); }
    std::string TextOf(engine::GameObject* object) { return object->GetComponent<engine::Text>()->text; }
    // Level 5's hammer lesson: the hammer shown with an arrow over it, and the lesson's card.
    void HammerLesson() {
        // Must run before StartAt. The step's level 5 is the one StartAt(4) plays; with another
        // level the lesson would not belong to the scene under test.
        TutorialStep step;
        step.TutorialLevel = 5;
        step.Type = TutorialType::HammerBooster;
        step.TargetTilePositions = {{1, 1}};
        step.ShowHammerBoosterButton = true;
        step.ShowButtonArrow = true;
        step.ShowTutorialPanel = true;
        step.TutorialPanelHeaderText = "Hammer time";
        configs.tutorialConfig.TutorialSteps({step});
    }
    bool Selected(BoosterType type) {
        // The presence check comes first, so with no booster armed the answer is false and the
        // component is not read.
        return contexts().game.hasBoosterUse() && contexts().game.boosterUse().BoosterType == type;
    }
};

TEST_F(PlayPanel, ABoosterIsHiddenUntilItsLevelThenPriced) {
    StartAt(2);  // level 3; the hammer opens at 5
    auto* hammer = Find("hammer");
    EXPECT_FALSE(hammer->ActiveInHierarchy());
    EXPECT_FALSE(ButtonOf("hammer")->Interactable());
    EXPECT_EQ(TextOf(Child(Child(hammer, "Lock"), "LockText")), "LEVEL 5");
    // Calls the handler directly instead of pressing, so the refusal has to come from the
    // behaviour itself and not from the button being non-interactable.
    hammer->GetComponent<BoosterButtonBehaviour>()->OnBoosterButtonClicked();
    EXPECT_FALSE(contexts().game.hasBoosterUse()) << "a locked button takes no press, even a script's";
    // The switch's press (any booster press) leaves it hidden, as it was.
    Press("switch");
    Frames(1);
    EXPECT_FALSE(hammer->ActiveInHierarchy());

    // Won levels come back to play through the level-complete panel, which redraws the buttons.
    contexts().data.ReplaceLevelNumber(4);
    // Level number 4 is level 5, where the hammer opens. Going to another panel and back is what
    // makes the play panel redraw its buttons here.
    ui.gui->OpenPanel(PanelType::LevelComplete);
    ui.gui->OpenPanel(PanelType::PlayPanel);
    Frames(1);
    EXPECT_TRUE(hammer->ActiveInHierarchy());
    // Lock and Price take turns: the lock label shows while the level is too low, the price once
    // the booster is open.
    EXPECT_FALSE(Child(hammer, "Lock")->ActiveSelf());
    EXPECT_TRUE(Child(hammer, "Price")->ActiveSelf());
    EXPECT_EQ(TextOf(Child(Child(hammer, "Price"), "PriceText")), "200");
    EXPECT_TRUE(ButtonOf("hammer")->Interactable()) << "one hammer in stock from the start";
}

TEST_F(PlayPanel, WithoutStockTheButtonIsDimmedUntilCoinsBuyOne) {
    Registry::SetBoosterCount(BoosterType::Hammer, 0);
    // 150 coins fall short of the hammer's price of 200, so with no stock the button can neither
    // use nor buy one.
    store.SetInt(Registry::CoinCountKey, 150);
    StartAt(4);
    auto* icon = Child(Find("hammer"), "Icon")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(icon->GetColor().r, 0.5f);
    EXPECT_FALSE(ButtonOf("hammer")->Interactable());
    ButtonOf("hammer")->GetGameObject()->GetComponent<BoosterButtonBehaviour>()->OnBoosterButtonClicked();
    EXPECT_FALSE(contexts().game.hasBoosterUse()) << "a press without coins or stock does nothing";

    // 250 coins cover the price, and the icon brightens on the next frame without the panel being
    // opened again.
    contexts().data.ReplaceCurrency(250);
    Frames(1);
    EXPECT_FLOAT_EQ(icon->GetColor().r, 1.0f);
    // One press both buys and arms: 250 - 200 leaves 50 coins, and stock goes from 0 to 1. It
    // stays at 1 because arming takes nothing from stock.
    Press("hammer");
    EXPECT_EQ(contexts().data.currency().Count, 50);
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::Hammer), 1);
    EXPECT_TRUE(Selected(BoosterType::Hammer));
    EXPECT_TRUE(Shown("BoosterDescriptionPanel"));
    // The description is read as the panel's second child by position, so reordering that panel's
    // children breaks this check.
    EXPECT_EQ(TextOf(Find("BoosterDescriptionPanel")->GetTransform()->Children()[1]->GetGameObject()),
              ui.playPanel->hammerBoosterDescription);
}

TEST_F(PlayPanel, PressingTheOtherBoosterSwitchesToItOrCancelsWithoutSpending) {
    Registry::SetBoosterCount(BoosterType::ColorfulPaint, 0);
    store.SetInt(Registry::CoinCountKey, 400);
    StartAt(9);     // both boosters open; one hammer in stock, no brush
    Seconds(0.5f);  // the buttons have slid in
    auto* hammer = Find("hammer")->GetComponent<engine::RectTransform>();
    auto* brush = Find("brush")->GetComponent<engine::RectTransform>();
    // The resting places are read after the slide-in; taken earlier they would be positions in
    // mid-slide and the later comparisons would fail.
    const float hammerX = hammer->AnchoredPosition().x;
    const float brushX = brush->AnchoredPosition().x;
    Press("hammer");
    ASSERT_TRUE(Selected(BoosterType::Hammer));
    Seconds(0.3f);
    // The hammer was armed from stock, so the 400 coins are still whole when the brush is bought:
    // 400 down to 50 makes its price 350.
    Press("brush");
    EXPECT_TRUE(Selected(BoosterType::ColorfulPaint)) << "switched, buying the brush as a first press would";
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::ColorfulPaint), 1);
    EXPECT_EQ(contexts().data.currency().Count, 50);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(hammer->AnchoredPosition().x, hammerX) << "the idle button keeps its place";
    EXPECT_FLOAT_EQ(brush->AnchoredPosition().x, brushX);

    // No hammer in stock and 50 coins: it cannot be had, so the brush is put away and nothing is spent.
    Registry::SetBoosterCount(BoosterType::Hammer, 0);
    // This press has two possible outcomes, switch or cancel. At 50 coins and no stock the
    // 200-coin hammer is out of reach, so only the cancel remains.
    Press("hammer");
    EXPECT_FALSE(contexts().game.hasBoosterUse());
    EXPECT_EQ(contexts().data.currency().Count, 50);
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::Hammer), 0);
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::ColorfulPaint), 1);

    // With coins for it, the same press buys and arms the hammer.
    contexts().data.ReplaceCurrency(250);
    // The brush bought earlier is still in stock, so arming it again costs nothing and all 250
    // coins are there for the hammer, leaving 50.
    Press("brush");
    ASSERT_TRUE(Selected(BoosterType::ColorfulPaint));
    Press("hammer");
    EXPECT_TRUE(Selected(BoosterType::Hammer));
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::Hammer), 1);
    EXPECT_EQ(contexts().data.currency().Count, 50);

    Press("hammer");
    EXPECT_FALSE(contexts().game.hasBoosterUse()) << "a second press puts the hammer away";
    EXPECT_EQ(Registry::GetBoosterCount(BoosterType::Hammer), 1) << "stock is spent only when applied";
}

TEST_F(PlayPanel, TheSwitchIsFreeAndTurnsItsIcon) {
    StartAt(0);
    // Works on the very first level with no stock or coins set up, unlike the hammer and the
    // brush.
    Press("switch");
    EXPECT_TRUE(Selected(BoosterType::ChangeSlots));
    EXPECT_TRUE(engine::Tween::IsTweening(Child(Find("switch"), "Icon")->GetTransform()));
    Seconds(0.3f);
    // The turn has to be over within 0.3 seconds; a tween that looped would still be running here.
    EXPECT_FALSE(engine::Tween::IsTweening(Child(Find("switch"), "Icon")->GetTransform()));
}

TEST_F(PlayPanel, TheComboBannerFollowsTheCounter) {
    StartAt(0);
    // Two colours are supplied although up to three visuals can show, so the list may be shorter
    // than the number of visuals.
    contexts().game.ReplaceComboColor(std::vector<Color>{Color(1, 0, 0, 1), Color(0, 0, 1, 1)});
    struct Case {
        int counter;
        const char* text;  // null: banner hidden
        // How many ComboVisual objects are shown, counted from index 0: with 2, ComboVisual0 and
        // ComboVisual1 are on and ComboVisual2 is off.
        int setups;
    };
    // Counters 2 and 3 give one less than themselves, 1 and 2. Counter 5 gives 3 and not 4,
    // because both the text and the visuals stop at three.
    const Case cases[] = {{1, nullptr, 0}, {2, "COMBO!", 1}, {3, "COMBO X2!", 2}, {5, "COMBO X3!", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        contexts().game.ReplaceComboCounter(c.counter);
        Frames(1);
        EXPECT_EQ(Shown("ComboPanel"), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(TextOf(Find("ComboText")), c.text);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown("ComboVisual" + std::to_string(i)), i < c.setups) << i;
    }
    // The counter is still 5 from the last case, so ComboVisual1 is on. Its glow takes red, green
    // and blue from the second combo colour, but its alpha is 0.35 and not that colour's 1.
    auto glow = Child(Find("ComboVisual1"), "Glow")->GetComponent<engine::Image>()->GetColor();
    EXPECT_EQ(glow, Color(0, 0, 1, 0.35f)) << "the second colour, keeping the glow's alpha";
}

TEST_F(PlayPanel, AHammerTutorialPointsAtTheButtonThenAtTheTargetTile) {
    TutorialStep step;
    step.TutorialLevel = 5;
    step.Type = TutorialType::HammerBooster;
    step.HasTargetTile = true;
    step.TargetTilePositions = {{1, 1}};
    step.ShowHammerBoosterButton = true;
    step.ShowScorePanel = true;
    step.ShowButtonArrow = true;
    step.ShowTutorialPanel = true;
    step.TutorialPanelHeaderText = "Hammer time";
    configs.tutorialConfig.TutorialSteps({step});
    StartAt(4);
    // The step names its target by grid index (1, 1); this tile entity ties that index to a place
    // in the world, which is where the hand is expected later.
    auto* tile = contexts().game.CreateEntity();
    tile->AddPosition(Float3(1.5f, 0.0f, 2.0f));
    tile->AddTile(Int2(1, 1));
    contexts().game.SetPlacedBlockCount(0);

    EXPECT_TRUE(Shown("TutorialCard"));
    EXPECT_EQ(TextOf(Child(Find("TutorialCard"), "Header")), "Hammer time");
    EXPECT_FALSE(Shown("brush"));
    EXPECT_FALSE(Shown("switch"));
    ASSERT_TRUE(Shown("TutorialArrow"));
    // The arrow is made a child of the hammer button, so it moves along with the button it points
    // at.
    EXPECT_EQ(Find("TutorialArrow")->GetTransform()->Parent(), Find("hammer")->GetTransform());

    Press("hammer");
    Frames(1);
    auto* hand = ui.tutorialHand;
    EXPECT_TRUE(Shown("Hand"));
    EXPECT_TRUE(hand->IsPulsing());
    EXPECT_EQ(hand->GetTransform()->Position(), Float3(1.5f, 0.0f, 2.0f));

    // The second press puts the hammer away, so the hand must both disappear and stop pulsing; a
    // pulse left running would go on behind a hidden object.
    Press("hammer");
    Frames(1);
    EXPECT_FALSE(Shown("Hand"));
    EXPECT_FALSE(hand->IsPulsing());
}

TEST_F(PlayPanel, APlacementTutorialShowsOnlyWhatItsStepAllows) {
    TutorialStep step;
    step.TutorialLevel = 1;
    step.Type = TutorialType::Placement;
    step.ShowScorePanel = true;
    step.ShowTutorialPanel = true;
    configs.tutorialConfig.TutorialSteps({step});
    StartAt(0);
    // On level 1 the hammer is still locked by level, but the switch can normally be used there,
    // so its absence shows that the step's flags decide and not the level alone.
    for (const char* hidden : {"hammer", "brush", "switch", "colorinfo", "TutorialArrow"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("ScorePanel"));
    EXPECT_TRUE(Shown("TutorialCard"));
}

TEST_F(PlayPanel, TheBlackCubeCardShowsOnceAndClosesAfterFiveRealSeconds) {
    StartAt(6);
    // Half speed tells real time from game time. After five real seconds only two and a half game
    // seconds have passed, so a timer on scaled time would leave the card open.
    engine::Time::SetTimeScale(0.5f);
    contexts().game.isBlackBlockTutorial(true);
    Frames(1);
    ASSERT_TRUE(Shown("TutorialCard"));
    EXPECT_EQ(TextOf(Child(Find("TutorialCard"), "Header")), "Black cube");
    // The flag is stored as soon as the card appears, not when it closes.
    EXPECT_EQ(store.GetInt(Registry::BlackBlockTutorialShowedKey), 1);
    // At 60 frames a second, 300 - 12 = 288 frames is about 4.8 seconds, just before closing. The
    // 24 frames after the next check bring it to about 5.2, just past it.
    Frames(60 * 5 - 12);
    EXPECT_TRUE(Shown("TutorialCard"));
    Frames(24);
    EXPECT_FALSE(Shown("TutorialPanel"));

    // Dropping and raising the flag makes a fresh request, so only the stored mark can keep the
    // card closed.
    contexts().game.isBlackBlockTutorial(false);
    contexts().game.isBlackBlockTutorial(true);
    Frames(1);
    EXPECT_FALSE(Shown("TutorialPanel")) << "once in the player's lifetime";
}

TEST_F(PlayPanel, OpeningTheColourChartStopsTheBadgeForGood) {
    StartAt(6);
    auto* badge = ui.playPanel->colorRefInfoImage;
    EXPECT_TRUE(engine::UiTween::IsTweening(badge));
    Seconds(0.6f);  // the button has slid in
    Press("colorinfo");
    EXPECT_TRUE(Shown("colorinfoClose"));
    // Opening the chart is enough to store the mark; closing it is not needed.
    EXPECT_EQ(store.GetInt(Registry::ColorRefInfoPanelShowedKey), 1);
    EXPECT_FALSE(engine::UiTween::IsTweening(badge));
    Seconds(0.4f);
    EXPECT_EQ(Find("ColorInfoPanel")->GetTransform()->LocalScale(), Float3(1.0f));

    EXPECT_FALSE(Shown("colorinfoBadge")) << "seen: the badge goes";

    Press("colorinfoClose");
    Seconds(0.2f);
    EXPECT_FALSE(Shown("colorinfoClose"));
    // A level change makes the panel set itself up anew, the moment at which a badge driven only
    // by the current scene could come back.
    contexts().data.ReplaceLevelNumber(7);
    Frames(1);
    EXPECT_FALSE(engine::UiTween::IsTweening(badge));
    EXPECT_FALSE(Shown("colorinfoBadge")) << "and stays away on the next level";
}

TEST_F(PlayPanel, TheBadgeStaysAwayAfterARelaunch) {
    // Setting the mark before the build stands for an earlier session. The button itself stays;
    // only its badge is gone.
    store.SetInt(Registry::ColorRefInfoPanelShowedKey, 1);
    StartAt(6);
    EXPECT_TRUE(Shown("colorinfo"));
    EXPECT_FALSE(Shown("colorinfoBadge"));
}

TEST_F(PlayPanel, ALessonsCardAndArrowOutlastTheBlackCubeCard) {
    HammerLesson();
    StartAt(4);
    contexts().game.isBlackBlockTutorial(true);  // the level's pre-placed black cube
    Frames(1);
    EXPECT_EQ(TextOf(Child(Find("TutorialCard"), "Header")), "Hammer time");
    // Six seconds is longer than the black-cube card's five, so a closing timer started by the
    // waiting request would have taken the lesson's card away by now.
    Seconds(6.0f);
    EXPECT_TRUE(Shown("TutorialCard"));
    EXPECT_TRUE(Shown("TutorialArrow"));
    EXPECT_EQ(store.GetInt(Registry::BlackBlockTutorialShowedKey, 0), 0) << "not shown yet";

    // The lesson done, the black-cube card has its turn.
    Registry::SetTutorialComplete(TutorialType::HammerBooster);
    // The black-cube flag is not raised again: the request made during the lesson is still pending
    // and gets its card now.
    contexts().game.isTutorialCompleted(true);
    Frames(1);
    ASSERT_TRUE(Shown("TutorialCard"));
    EXPECT_EQ(TextOf(Child(Find("TutorialCard"), "Header")), "Black cube");
    EXPECT_EQ(store.GetInt(Registry::BlackBlockTutorialShowedKey, 0), 1);
}

TEST_F(PlayPanel, TheArrowBouncesInCanvasUnits) {
    HammerLesson();
    StartAt(4);
    engine::Transform* arrow = Find("TutorialArrow")->GetTransform();
    // The limits start far outside any real position, so the first sample replaces both.
    float low = 1e9f, high = -1e9f;
    // Two seconds of frames at 60 a second, sampled one by one, must hold both ends of the bounce.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        low = std::min(low, arrow->LocalPosition().y);
        high = std::max(high, arrow->LocalPosition().y);
    }
    // Above the button (220 high) at every window size: from 120 to 160 over its centre.
    EXPECT_NEAR(low, 120.0f, 1.0f);
    // The button's top edge is 110 over its centre, so even the lowest point, 120, clears it by
    // 10. Local positions are used because they do not change with the window's scale.
    EXPECT_NEAR(high, 160.0f, 1.0f);
}

}  // namespace
