/*
 * Checks the score bar, level text, coin text and upgrade buttons of a built UI. A test changes a
 * value in the contexts or presses a button, lets frames run, and reads the result from scene
 * objects found by name. Changes reach the texts a frame later, while the score bar glides to its
 * new fill over a fraction of a second. The upgrade tests put coins in the store before the UI is
 * built, so the session starts with them.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/UiFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Particles.hpp"
#include "engine/Text.hpp"
#include "ui/GuiManager.hpp"
#include "ui/ScorePanelBehaviour.hpp"

namespace {

class Hud : public testing_support::UiFixture {
  protected:
    std::string TextOf(const std::string& name) { return Find(name)->GetComponent<engine::Text>()->text; }
    float Fill() { return ui.scorePanel->fillImage->FillAmount(); }
    float SparkX() { return ui.scorePanel->fillParticle->GetTransform()->LocalPosition().x; }
    void Score(int value) {
        contexts().game.ReplaceScore(value);
        Frames(1);
    }
};

TEST_F(Hud, TheScorePanelTracksTheTargetWithoutCappingTheText) {
    Build();
    Frames(2);
    Score(0);
    EXPECT_EQ(TextOf("ScoreText"), "0/120");
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(SparkX(), ui.scorePanel->fillParticleStartPositionX);
    EXPECT_FALSE(ui.scorePanel->fillParticle->IsEmitting());

    // The target is 120, so 60 fills half the bar. The spark travels with the edge of the fill and
    // ends at x = 0, midway between its start and end positions.
    Score(60);
    EXPECT_TRUE(ui.scorePanel->fillParticle->IsPlaying());
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_NEAR(SparkX(), 0.0f, 1e-3f);
    EXPECT_FALSE(ui.scorePanel->fillParticle->IsEmitting()) << "the spark stops where the bar stops";

    Score(90);
    // Three frames stop the bar on its way from 0.5 to 0.75, so the next score arrives in
    // mid-glide. Restarting from zero would drop the fill below 0.5.
    Frames(3);
    const float between = Fill();
    Score(130);
    EXPECT_GT(Fill(), 0.5f) << "a new score continues from the current fill";
    EXPECT_GE(Fill(), between);
    Seconds(0.35f);
    EXPECT_EQ(TextOf("ScoreText"), "130/120");
    // 130 of 120 is more than a full bar, so the fill stops at 1 while the text keeps the real
    // score.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FLOAT_EQ(SparkX(), ui.scorePanel->fillParticleEndPositionX);
}

TEST_F(Hud, TheLevelTextCountsFromOne) {
    Build();
    Frames(2);
    EXPECT_EQ(TextOf("LevelText"), "Level 1");
    // The stored level number counts from zero, so 4 reads as Level 5.
    contexts().data.ReplaceLevelNumber(4);
    Frames(1);
    EXPECT_EQ(TextOf("LevelText"), "Level 5");
}

TEST_F(Hud, CoinTextsShowTheShortForm) {
    Build();
    Frames(2);
    EXPECT_EQ(TextOf("CoinText"), "$0");
    contexts().data.ReplaceCurrency(1500);
    Frames(1);
    EXPECT_EQ(TextOf("CoinText"), "$1.5K");
    // Only the label is shortened; the store keeps the exact count.
    EXPECT_EQ(store.GetInt(Registry::CoinCountKey), 1500);
}

class Upgrades : public testing_support::UiFixture {
  protected:
    // The upgrade buttons sit on the main menu; keep it open so they start.
    void Open(int coins) {
        store.SetInt(Registry::CoinCountKey, coins);
        Build();
        Frames(2);
        // Play has taken over from the main menu by the second frame, so the menu is opened again
        // here.
        ui.gui->OpenPanel(PanelType::MainMenu);
        Frames(1);
    }
    // Looks only at the button's direct children, because the same child names recur under several
    // buttons. A missing child gives "?", which fails the comparison with a readable message.
    std::string TextUnder(const std::string& button, const std::string& child) {
        for (auto* t : Find(button)->GetTransform()->Children())
            if (t->GetGameObject()->Name() == child)
                return t->GetGameObject()->GetComponent<engine::Text>()->text;
        return "?";
    }
};

TEST_F(Upgrades, AtFirstLaunchThePriceIsShownAndNotAffordable) {
    Open(0);
    EXPECT_EQ(TextUnder("upgradeRange", "Price"), "$ 200");
    EXPECT_EQ(TextUnder("upgradeIncome", "Type"), "Income");
    EXPECT_FALSE(Find("upgradeRange")->GetComponent<engine::Button>()->Interactable());
}

TEST_F(Upgrades, BuyingALevelChargesItsPriceAndSavesTheLevel) {
    Open(450);
    ASSERT_TRUE(Find("upgradeRange")->GetComponent<engine::Button>()->Interactable());
    Press("upgradeRange");
    // 450 - 200 leaves 250. That is short of the next range price of 400, yet still enough for the
    // damage button, so each button has to be judged against its own price after a purchase.
    EXPECT_EQ(contexts().data.currency().Count, 250);
    // The levels are saved together as one comma-separated string, with the range button's level
    // first.
    EXPECT_EQ(store.GetString(Registry::IncrementalButtonLevelKey), "2,1,1,1");
    EXPECT_EQ(TextUnder("upgradeRange", "Price"), "$400");
    EXPECT_FALSE(Find("upgradeRange")->GetComponent<engine::Button>()->Interactable()) << "400 > 250";
    EXPECT_TRUE(Find("upgradeDamage")->GetComponent<engine::Button>()->Interactable());
}

}  // namespace
