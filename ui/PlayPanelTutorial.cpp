// The tutorial presentation of the play panel: card, arrow, end text and the black-cube card.
#include "config/Registry.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"
#include "engine/UiTween.hpp"
#include "ui/PlayPanelBehaviour.hpp"

namespace {
// Seconds of real time the black-cube card stays up.
constexpr float kBlackBlockCardTime = 5.0f;
// The tutorial arrow over a booster button: its height above the button's centre and its bounce, in
// canvas units.
constexpr float kArrowRestY = 120.0f;
constexpr float kArrowBounce = 40.0f;

// Both overloads accept null, so a widget that was never assigned is skipped. This one switches
// the game object that owns the component.
void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) component->GetGameObject()->SetActive(active);
}
void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}
bool IsBoosterTutorial(const TutorialStep& step) {
    return step.Type == TutorialType::HammerBooster || step.Type == TutorialType::BrushBooster;
}
}  // namespace

// The config component is tested before its value is read, so a missing config simply counts as no
// tutorial.
bool PlayPanelBehaviour::HasTutorial() const {
    return _contexts->config.hasTutorialConfig() && _contexts->config.tutorialConfig().value->HasTutorial();
}

bool PlayPanelBehaviour::HasAnyTutorial() const {
    return _contexts->config.hasTutorialConfig() &&
           _contexts->config.tutorialConfig().value->HasAnyTutorial();
}

// Null only when there is no tutorial config. A caller that has already seen HasTutorial() return
// true may therefore dereference the result directly.
const TutorialStep* PlayPanelBehaviour::ActiveStep() const {
    if (!_contexts->config.hasTutorialConfig()) return nullptr;
    return &_contexts->config.tutorialConfig().value->GetActiveTutorialStep();
}

void PlayPanelBehaviour::SetTutorial() {
    if (tutorialEndText != nullptr) {
        SetActive(tutorialEndText, false);
        engine::UiTween::Kill(tutorialEndText->GetGameObject());
    }
    // A black-cube card may still have its closing timer pending; left running, it would close
    // whatever card is set up below.
    blackBlockTutorialTween.Kill();

    ShowBoosterButtons();
    // Without a running lesson the panel takes its plain layout: card and arrow hidden, colour
    // reference and block switch shown. Otherwise the active step's flags decide each part.
    if (!HasTutorial() || _contexts->game.isTutorialCompleted()) {
        SetActive(tutorialPanel, false);
        SetActive(colorRefImage, true);
        SetActive(blockSwitchButton, true);
        if (tutorialArrow != nullptr) {
            engine::UiTween::Kill(tutorialArrow);
            SetActive(tutorialArrow, false);
        }
        return;
    }

    const TutorialStep& step = *ActiveStep();
    SetActive(blockSwitchButton, step.ShowSwitchBlockBoosterButton);
    SetActive(scorePanel, step.ShowScorePanel);
    SetActive(colorRefImage, step.ShowColorRefInfoButton);

    if (step.ShowTutorialPanel) {
        SetTutorialPanel(engine::Engine::Current().GetResources().FindSprite(step.TutorialPanelImage),
                         step.TutorialPanelHeaderText, step.TutorialPanelDescriptionText);
        ShowTutorialPanel();
    } else {
        SetActive(tutorialPanel, false);
    }

    // From here on only the arrow is handled, so a panel without one is finished.
    if (tutorialArrow == nullptr) return;
    engine::UiTween::Kill(tutorialArrow);
    // Every type other than HammerBooster picks the brush button here. The IsBoosterTutorial()
    // test below is what keeps a merge step from putting an arrow on it.
    engine::RectTransform* button =
        step.Type == TutorialType::HammerBooster ? hammerBoosterButton : brushBoosterButton;
    if (step.ShowButtonArrow && IsBoosterTutorial(step) && button != nullptr) {
        // As a child of the button the arrow moves along with it. The local position comes after
        // the new parent because it is measured from that parent; the bounce then runs from 120 to
        // 160 and back, 0.8 seconds each way.
        tutorialArrow->GetTransform()->SetParent(button->GetTransform(), false);
        tutorialArrow->GetTransform()->SetLocalPosition(Float3(0.0f, kArrowRestY, 0.0f));
        // In the button's own (canvas) units, so the bounce looks the same at every window size.
        engine::Tween::LocalMoveY(tutorialArrow->GetTransform(), kArrowRestY + kArrowBounce, 0.8f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetLink(tutorialArrow->GetGameObject());
        SetActive(tutorialArrow, true);
    } else {
        // Back under the panel, so the hidden arrow does not stay a child of a booster button from
        // an earlier step.
        tutorialArrow->GetTransform()->SetParent(GetTransform(), false);
        SetActive(tutorialArrow, false);
    }
}

void PlayPanelBehaviour::ShowTutorialPanel() {
    if (tutorialPanelBG == nullptr) {
        SetActive(tutorialPanel, true);
        return;
    }
    // A closing animation may still be running, for example when OnAnyTutorialCompleted() closes
    // the lesson's card and a waiting black-cube card opens in the same call. Its completion would
    // hide the panel again.
    engine::UiTween::Kill(tutorialPanelBG);
    SetActive(tutorialPanel, true);
    engine::RectTransform* card = tutorialPanelBG;
    // The endless pulse between 1.0 and 1.1 starts only when the first scaling has ended, so the
    // two never drive the card's scale at once and the pulse begins at exactly 1.0.
    engine::UiTween::Scale(card, 1.0f, 0.25f).OnComplete([card] {
        engine::UiTween::Scale(card, 1.1f, 1.0f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

// With a background, the panel stays active for the 0.1 seconds the card needs to shrink and is
// switched off on completion. Without one it goes at once.
void PlayPanelBehaviour::CloseTutorialPanel() {
    if (tutorialPanelBG != nullptr) {
        engine::UiTween::Kill(tutorialPanelBG);
        engine::RectTransform* card = tutorialPanelBG;
        engine::GameObject* panel = tutorialPanel;
        engine::UiTween::Scale(card, 0.0f, 0.1f).OnComplete([card, panel] {
            SetActive(panel, false);
            // The shrink leaves the card at scale zero; it is put back to full size while hidden,
            // ready for the next showing.
            card->GetTransform()->SetLocalScale(Float3(1.0f));
        });
    } else {
        SetActive(tutorialPanel, false);
    }
    SetActive(tutorialArrow, false);
}

void PlayPanelBehaviour::SetTutorialPanel(const engine::SpritePtr& icon, const std::string& header,
                                          const std::string& description) {
    if (tutorialIcon != nullptr) tutorialIcon->SetSprite(icon);
    if (tutorialHeaderText != nullptr) tutorialHeaderText->text = header;
    if (tutorialDescriptionText != nullptr) tutorialDescriptionText->text = description;
}

// The lesson's card is closed first and the black-cube card is tried last, because both use the
// same panel and the later call wins.
void PlayPanelBehaviour::OnAnyTutorialCompleted(GameEntity*) {
    if (tutorialEndText != nullptr) {
        SetActive(tutorialEndText, false);
        engine::UiTween::Kill(tutorialEndText->GetGameObject());
    }
    CloseTutorialPanel();

    const TutorialStep* step = ActiveStep();
    if (HasAnyTutorial() && step != nullptr && step->ShowTutorialEndMergeText && tutorialEndText != nullptr) {
        tutorialEndText->text = step->TutorialEndMergeText;
        SetActive(tutorialEndText, true);
        engine::Transform* end = tutorialEndText->GetTransform();
        end->SetLocalScale(Float3(1.0f));
        engine::Tween::Scale(end, 1.05f, 2.0f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetLink(tutorialEndText->GetGameObject());
    }

    // The colour reference enters from anchored y 0 and scale 0, growing for 0.25 seconds while it
    // travels for 0.5 to its stored resting height. The start values are set before it is
    // activated, so it does not appear at full size first.
    if (Registry::IsTutorialCompleted(TutorialType::Merge) && colorRefImage != nullptr) {
        CheckColorRefButtonShowed();
        colorRefImage->SetAnchoredPositionY(0.0f);
        colorRefImage->GetTransform()->SetLocalScale(Float3(0.0f));
        engine::UiTween::Kill(colorRefImage);
        engine::UiTween::Scale(colorRefImage, 1.0f, 0.25f);
        engine::UiTween::AnchorPosY(colorRefImage, colorRefImageStartAnchoredY, 0.5f);
        SetActive(colorRefImage, true);
        SetActive(blockSwitchButton, true);
    }

    // Only a switch button that is still hidden pops in; if the branch above has just activated
    // it, this is skipped.
    if (blockSwitchButton != nullptr && !blockSwitchButton->GetGameObject()->ActiveSelf()) {
        engine::UiTween::Kill(blockSwitchButton);
        blockSwitchButton->GetTransform()->SetLocalScale(Float3(0.0f));
        engine::UiTween::Scale(blockSwitchButton, 1.0f, 0.25f);
        SetActive(blockSwitchButton, true);
    }
    ShowBoosterButtons();
    ShowBlackBlockCardIfDue();
}

// The request is only remembered here. ShowBlackBlockCardIfDue() shows the card now, or later when
// OnAnyTutorialCompleted() calls it again.
void PlayPanelBehaviour::OnAnyBlackBlockTutorial(GameEntity*) {
    if (Registry::BlackBlockInfoShowed()) return;
    _blackBlockCardWaiting = true;
    ShowBlackBlockCardIfDue();
}

void PlayPanelBehaviour::ShowBlackBlockCardIfDue() {
    if (!_blackBlockCardWaiting) return;
    if (HasTutorial() && !_contexts->game.isTutorialCompleted()) return;
    // The request is used up before the stored flag is checked again, so a card already seen is
    // dropped rather than retried.
    _blackBlockCardWaiting = false;
    if (Registry::BlackBlockInfoShowed()) return;
    // Stored as soon as the card opens, not when it closes, so leaving during the five seconds
    // still counts as shown.
    Registry::BlackBlockInfoShowed(true);
    SetTutorialPanel(blackBlock, blackBlockTutorialHeader, blackBlockTutorialDescription);
    ShowTutorialPanel();
    blackBlockTutorialTween.Kill();
    // Killing the old timer first leaves one pending close at most. The callback uses this panel,
    // hence the link to its game object.
    blackBlockTutorialTween = engine::Tween::DelayedCall(
        kBlackBlockCardTime, [this] { CloseTutorialPanel(); }, true);
    blackBlockTutorialTween.SetLink(GetGameObject());
}
