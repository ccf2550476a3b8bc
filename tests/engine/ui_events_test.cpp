/*
 * Feeds pointer positions and button states to a headless UI scene and checks which control
 * reacts. A click is a press and a release handled in separate frames, so cases that interfere
 * between the two drive the backend by hand, while the others use scene.Click. Targets are chosen
 * by drawing order and raycast flags, and listeners bump counters that the cases then compare. The
 * last two cases do without a scene: one calls the Ui functions with no UI built, the other tests
 * UiEvent alone.
 */
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "engine/Button.hpp"
#include "engine/Toggle.hpp"

using engine::Button;
using engine::Float2;
using engine::GameObject;
using engine::Toggle;
using engine::Ui;
using testing_support::UiScene;

namespace {

class UiEventsTest : public ::testing::Test {
  protected:
    // A button of 200x200 units at `position` from the screen centre (scale 1: units are pixels).
    Button* AddButton(const std::string& name, Float2 position, int* clicks, GameObject* parent = nullptr) {
        auto* image = scene.AddImage(name, position, {200, 200}, parent);
        auto* button = image->GetGameObject()->AddComponent<Button>();
        // The pointer is captured by value, so the counter it points to must outlive the button's
        // clicks.
        button->OnClick().AddListener([clicks] { ++*clicks; });
        return button;
    }
    // (540, 960) is the middle of a 1080 by 1920 screen, so positions given to AddButton convert
    // directly to pointer positions.
    static Float2 Screen(Float2 fromCentre) { return Float2(540, 960) + fromCentre; }

    UiScene scene;
};

}  // namespace

TEST_F(UiEventsTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    AddButton("A", {-150, 0}, &a);
    AddButton("B", {150, 0}, &b);
    scene.Click(Screen({-150, 0}));
    EXPECT_EQ(a, 1);
    // A covers x from -250 to -50 around the centre and B from 50 to 250, so these three gestures
    // each start or end off the button they would need.
    scene.Click(Screen({-150, 0}), Screen({150, 0}));  // dragged off onto B
    scene.Click(Screen({-150, 0}), Screen({0, 500}));  // released over nothing
    scene.Click(Screen({0, 500}), Screen({150, 0}));   // pressed over nothing
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(UiEventsTest, TopmostTargetWinsAndCoveringGraphicsBlock) {
    int under = 0, over = 0, child = 0;
    Button* first = AddButton("under", {0, 0}, &under);
    Button* second = AddButton("over", {0, 0}, &over);  // later sibling: on top
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // A deeper child lies above its parent; a plain image child routes its hits to the button above it.
    AddButton("child", {0, 0}, &child, first->GetGameObject());
    // `second` is a later sibling and covers the whole subtree of `first`, so it has to go before
    // the nested button can be reached.
    second->GetGameObject()->SetActive(false);
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(child, 1);
    scene.AddImage("label", {0, 0}, {20, 20}, second->GetGameObject());
    second->GetGameObject()->SetActive(true);
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(over, 2);

    // A panel on top catches the pointer even without a control; a non-target lets it through.
    auto* panel = scene.AddImage("panel", {0, 0}, {1080, 1920});
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(over, 2);
    panel->SetRaycastTarget(false);
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(over, 3);
}

TEST_F(UiEventsTest, InactiveOrNonInteractableButtonsNeverClick) {
    int clicks = 0, below = 0;
    AddButton("below", {0, 0}, &below);
    Button* button = AddButton("b", {0, 0}, &clicks);
    // Refusing input is not the same as letting it through: the button still takes the hit and
    // stops it there.
    button->SetInteractable(false);
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);  // it still covers the one beneath
    button->SetInteractable(true);
    button->SetEnabled(false);
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);

    // Hidden between press and release: no click, even once shown again.
    scene.backend->SetPointer(540, 960, true);
    // The press needs a frame of its own to be noticed before the button is hidden; switching the
    // object off then drops the pending press.
    scene.engine->RunFrame();
    button->GetGameObject()->SetActive(false);
    button->GetGameObject()->SetActive(true);
    scene.backend->SetPointer(540, 960, false);
    scene.engine->RunFrame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventsTest, ButtonDestroyedBetweenPressAndReleaseIsForgotten) {
    int clicks = 0;
    Button* button = AddButton("b", {0, 0}, &clicks);
    scene.backend->SetPointer(540, 960, true);
    scene.engine->RunFrame();
    GameObject::Destroy(button->GetGameObject());
    scene.engine->RunFrame();
    // The replacement lies in the same place and shares the counter, so a release credited to
    // either button would show.
    AddButton("again", {0, 0}, &clicks);
    scene.backend->SetPointer(540, 960, false);
    scene.engine->RunFrame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventsTest, HigherSortingOrderCanvasIsOnTop) {
    int low = 0, high = 0;
    auto* top = GameObject::Create("Overlay");
    top->AddComponent<engine::Canvas>()->SetSortingOrder(5);
    AddButton("high", {0, 0}, &high, top);
    // The low button is added last, so only the sorting orders, 5 against 0, can put the other one
    // on top.
    scene.canvas->SetSortingOrder(0);
    AddButton("low", {0, 0}, &low);
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(UiEventsTest, ToggleFlipsAndNotifiesOnlyOnChange) {
    auto* image = scene.AddImage("switch", {0, 0}, {100, 100});
    auto* toggle = image->GetGameObject()->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->OnValueChanged().AddListener([&](bool on) { seen.push_back(on); });
    scene.Click(Screen({0, 0}));
    EXPECT_TRUE(toggle->IsOn());
    // Already on, so nothing is reported. The silent reset to off then lets the second click turn
    // it on again, which gives two `true` entries and no `false`.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    scene.Click(Screen({0, 0}));
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(UiEventsTest, PointerOverUiFollowsRaycastTargets) {
    auto* image = scene.AddImage("hud", {0, 800}, {1080, 200});
    // The image spans y from 1660 to 1860 on the screen, so this point is its centre and y = 100
    // further down is outside.
    scene.backend->SetPointer(540, 1760, false);
    scene.engine->RunFrame();
    EXPECT_TRUE(Ui::IsPointerOverUi());
    image->SetRaycastTarget(false);
    scene.backend->SetPointer(541, 1760, false);
    scene.engine->RunFrame();
    EXPECT_FALSE(Ui::IsPointerOverUi());
    image->SetRaycastTarget(true);
    scene.backend->SetPointer(540, 100, false);
    scene.engine->RunFrame();
    EXPECT_FALSE(Ui::IsPointerOverUi());
}

TEST_F(UiEventsTest, FindControlGivesTheCentreOfTheFirstActiveOne) {
    int clicks = 0;
    Button* hidden = AddButton("Play", {-300, 0}, &clicks);
    hidden->GetGameObject()->SetActive(false);
    // An inactive control is passed over even when it is the only one of that name.
    EXPECT_EQ(Ui::FindControl("Play"), std::nullopt);
    AddButton("Play", {300, 100}, &clicks);
    auto at = Ui::FindControl("Play");
    ASSERT_TRUE(at);
    // The result is in screen pixels, 540 + 300 and 960 + 100, and can be handed straight to
    // Click.
    EXPECT_NEAR(at->x, 840, 1e-3);
    EXPECT_NEAR(at->y, 1060, 1e-3);
    EXPECT_EQ(Ui::FindControl("Nope"), std::nullopt);
    scene.Click(*at);
    EXPECT_EQ(clicks, 1);
}

TEST(UiWithoutSystem, FacadeIsHarmless) {
    EXPECT_FALSE(Ui::IsPointerOverUi());
    EXPECT_EQ(Ui::FindControl("x"), std::nullopt);
}

TEST(UiEvent, ListenersMayChangeTheListWhileItRuns) {
    engine::UiEvent<int> event;
    std::vector<int> calls;
    engine::ListenerId self = 0;
    // `self` is captured by reference because the id exists only once AddListener has returned.
    // The listener goes on using its captures after removing itself, so the running function must
    // survive its own removal.
    self = event.AddListener([&](int v) {
        calls.push_back(v);
        event.RemoveListener(self);
        event.AddListener([&](int w) { calls.push_back(100 + w); });
    });
    event.AddListener([&](int v) { calls.push_back(10 + v); });
    event.Invoke(1);
    event.Invoke(2);
    // Invoke(1) reaches the two original listeners, giving 1 and 11; the one added meanwhile
    // waits. Invoke(2) then gives 12 and, from the newcomer at the end of the list, 102.
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 12, 102}));
    event.RemoveAllListeners();
    EXPECT_EQ(event.ListenerCount(), 0u);
}
