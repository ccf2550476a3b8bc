/*
 * Runs the panel seen during play: booster buttons and their description, combo effects, the
 * colour chart and its badge. OnCreate records the laid-out positions, OnStart subscribes, and
 * Initialize brings the panel to its starting state on start, on each showing and on a new level
 * number. The booster in use lives in the game context: listeners here react to its arrival and
 * removal, and SetBoosterUsingButton reads it from there to choose the layout. Running tweens are
 * generally killed before new ones start on the same element, so that an old animation does not
 * undo the new state.
 */
#include "ui/PlayPanelBehaviour.hpp"

#include "config/BoosterConfig.hpp"
#include "config/Registry.hpp"
#include "core/Saturating.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/Particles.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Text.hpp"
#include "engine/UiTween.hpp"
#include "ui/ComboPanelBehaviour.hpp"

namespace {
constexpr float kSlideTime = 0.25f;

// These helpers accept null, so an element that is not assigned needs no check at the call, even
// inside a tween callback.
void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) component->GetGameObject()->SetActive(active);
}
void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}
void Kill(engine::Component* component) {
    if (component != nullptr) engine::UiTween::Kill(component->GetGameObject());
}
}  // namespace

void PlayPanelBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
    // Positions are taken before Initialize moves these elements; they are the targets that later
    // slides return to, so reading them afterwards would record a displaced layout.
    if (colorRefImage != nullptr) colorRefImageStartAnchoredY = colorRefImage->AnchoredPosition().y;
    if (hammerBoosterButton != nullptr) hammerBoosterAnchorX = hammerBoosterButton->AnchoredPosition().x;
    if (brushBoosterButton != nullptr) brushBoosterAnchorX = brushBoosterButton->AnchoredPosition().x;
    SetActive(gradientImage, false);
    SetActive(colorInfoPanelBG, false);
    SetActive(tutorialArrow, false);
    SetActive(tutorialEndText, false);
}

void PlayPanelBehaviour::OnStart() {
    // One entity carries the six game listeners; the level number belongs to another context and
    // needs an entity there.
    auto* game = _contexts->game.CreateEntity();
    game->AddAnyBoosterUseListener(this);
    game->AddAnyBoosterUseRemovedListener(this);
    game->AddAnyComboCounterListener(this);
    game->AddAnyTutorialCompletedListener(this);
    game->AddAnyBlackBlockTutorialListener(this);
    game->AddAnyLevelCompletedListener(this);
    _contexts->data.CreateEntity()->AddAnyLevelNumberListener(this);
    Initialize();
}

void PlayPanelBehaviour::OnShow() {
    Initialize();
}

void PlayPanelBehaviour::Initialize() {
    SetBoosterUsingButton(true);
    SetComboParticles();
    // Hidden whatever the counter says; the next counter change above 1 brings it back.
    if (comboPanelBehaviour != nullptr) comboPanelBehaviour->GetGameObject()->SetActive(false);
    SetTutorial();
    CheckColorRefButtonShowed();
    // Left open when another panel took over, the chart would come back without its backdrop.
    CloseColorMergeInfoPanelNow();
    ShowBlackBlockCardIfDue();
}

// Sets the closed state directly, without the animation of ShowColorMergeInfoPanel(false):
// backdrop off, chart at scale 0, button image at scale 1. The tweens go first, or one still
// running would keep changing these values.
void PlayPanelBehaviour::CloseColorMergeInfoPanelNow() {
    Kill(colorInfoPanelBG);
    SetActive(colorInfoPanelBG, false);
    if (colorInfoPanel != nullptr) {
        engine::UiTween::Kill(colorInfoPanel);
        colorInfoPanel->GetTransform()->SetLocalScale(Float3(0.0f));
    }
    if (colorRefButtonInfoImage != nullptr) {
        engine::UiTween::Kill(colorRefButtonInfoImage);
        colorRefButtonInfoImage->GetTransform()->SetLocalScale(Float3(1.0f));
    }
}

int PlayPanelBehaviour::LevelShown() const {
    // The stored number counts from 0 and a missing one is taken as 0, so the first level is 1.
    return SaturatingAdd(_contexts->data.hasLevelNumber() ? _contexts->data.levelNumber().Number : 0, 1);
}

void PlayPanelBehaviour::SlideX(engine::RectTransform* button, float x) {
    if (button == nullptr) return;
    // A second slide on the same button would otherwise compete with the first over its position.
    engine::UiTween::Kill(button);
    engine::UiTween::AnchorPosX(button, x, kSlideTime);
}

// Lays the panel out for the booster in the game context, or for none. With initial set, both
// buttons are first put at their away positions, so that with no booster in use they slide in from
// there over 0.25 s; without it they slide from wherever they are.
void PlayPanelBehaviour::SetBoosterUsingButton(bool initial) {
    if (initial) {
        if (hammerBoosterButton != nullptr) hammerBoosterButton->SetAnchoredPositionX(HammerAwayX);
        if (brushBoosterButton != nullptr) brushBoosterButton->SetAnchoredPositionX(BrushAwayX);
    }
    SetActive(boosterDescriptionPanel, false);
    if (!_contexts->game.hasBoosterUse()) {
        CloseBoosterDescriptionPanel(initial);
        ShowAllButtons();
        return;
    }
    // Armed or not, both buttons stay where they are; the armed one shines.
    switch (_contexts->game.boosterUse().BoosterType) {
        case BoosterType::ColorfulPaint:
            SetActive(brushShineParticle, true);
            SetActive(hammerShineParticle, false);
            ShowBoosterDescriptionPanel(BoosterType::ColorfulPaint);
            break;
        case BoosterType::Hammer:
            SetActive(hammerShineParticle, true);
            SetActive(brushShineParticle, false);
            ShowBoosterDescriptionPanel(BoosterType::Hammer);
            break;
        case BoosterType::ChangeSlots:
            // This booster has no description to show, so the ordinary button layout is kept.
            ShowAllButtons();
            break;
    }
}

// Two gates in order: the opening level, which a tutorial step cannot override, then the flags of
// the active step while the tutorial is unfinished. An opening level of 5 hides the button up to
// stored number 3 and lets it through at 4, where LevelShown gives 5.
bool PlayPanelBehaviour::BoosterButtonShown(BoosterType type) const {
    if (_contexts->config.hasBoosterConfig() &&
        LevelShown() < _contexts->config.boosterConfig().value->GetOpeningLevel(type))
        return false;
    const TutorialStep* step = ActiveStep();
    if (!HasTutorial() || _contexts->game.isTutorialCompleted() || step == nullptr) return true;
    // Types other than Hammer are answered by the brush flag.
    return type == BoosterType::Hammer ? step->ShowHammerBoosterButton : step->ShowBrushBoosterButton;
}

void PlayPanelBehaviour::ShowBoosterButtons() {
    SetActive(hammerBoosterButton, BoosterButtonShown(BoosterType::Hammer));
    SetActive(brushBoosterButton, BoosterButtonShown(BoosterType::ColorfulPaint));
}

void PlayPanelBehaviour::ShowAllButtons() {
    ShowBoosterButtons();
    SlideX(hammerBoosterButton, hammerBoosterAnchorX);
    SlideX(brushBoosterButton, brushBoosterAnchorX);
    SetActive(hammerShineParticle, false);
    SetActive(brushShineParticle, false);
}

void PlayPanelBehaviour::ShowBoosterDescriptionPanel(BoosterType type) {
    if (gradientImage != nullptr) {
        // The parent layer is switched off at the end of a close, and nothing under it would be
        // visible until it is on again.
        if (auto* layer = gradientImage->GetTransform()->Parent()) layer->GetGameObject()->SetActive(true);
    }
    if (boosterDescriptionPanel != nullptr) {
        // Stops a close that is still shrinking the panel, whose completion would switch the panel
        // and its layer off again.
        engine::UiTween::Kill(boosterDescriptionPanel);
        SetActive(boosterDescriptionPanel, true);
    }
    const bool hammer = type == BoosterType::Hammer;
    if (boosterDescriptionImage != nullptr)
        boosterDescriptionImage->SetSprite(hammer ? hammerBoosterIcon : brushBoosterIcon);
    if (boosterDescriptionText != nullptr)
        boosterDescriptionText->text = hammer ? hammerBoosterDescription : brushBoosterDescription;

    if (boosterDescriptionPanel != nullptr) engine::UiTween::Scale(boosterDescriptionPanel, 1.0f, 0.5f);
    if (gradientImage != nullptr) {
        Kill(gradientImage);
        // The fade starts from fully transparent, whatever alpha an interrupted fade left behind.
        gradientImage->SetAlpha(0.0f);
        SetActive(gradientImage, true);
        engine::UiTween::Fade(gradientImage, 1.0f, 0.5f);
    }
    if (colorRefImage != nullptr) {
        engine::UiTween::Kill(colorRefImage);
        // The chart button makes room while the description is open; CloseBoosterDescriptionPanel
        // brings it back.
        engine::UiTween::Scale(colorRefImage, 0.0f, 0.2f);
        engine::UiTween::AnchorPosY(colorRefImage, 0.0f, 0.2f);
    }
    const TutorialStep* step = ActiveStep();
    if (HasTutorial() && step != nullptr && step->ShowTutorialPanel) CloseTutorialPanel();
}

// Reverses ShowBoosterDescriptionPanel: the description shrinks, the gradient fades and the chart
// button returns to its recorded height. With initial set, the chart button starts from scale 0
// and grows in 0.25 s rather than 0.5 s.
void PlayPanelBehaviour::CloseBoosterDescriptionPanel(bool initial) {
    if (initial && colorRefImage != nullptr) {
        colorRefImage->GetTransform()->SetLocalScale(Float3(0.0f));
        colorRefImage->SetAnchoredPositionY(0.0f);
    }
    if (boosterDescriptionPanel != nullptr) engine::UiTween::Kill(boosterDescriptionPanel);
    if (gradientImage != nullptr) {
        Kill(gradientImage);
        // Copied to a local so that the callback captures the image itself and does not go through
        // this object.
        engine::Image* gradient = gradientImage;
        engine::UiTween::Fade(gradient, 0.0f, 0.2f).OnComplete([gradient] { SetActive(gradient, false); });
    }
    if (boosterDescriptionPanel != nullptr) {
        engine::RectTransform* panel = boosterDescriptionPanel;
        engine::Image* gradient = gradientImage;
        engine::UiTween::Scale(panel, 0.0f, 0.2f).OnComplete([panel, gradient] {
            // Switched off only when the shrink has ended, since hiding the layer earlier would
            // cut the animation short.
            SetActive(panel, false);
            if (gradient != nullptr) {
                if (auto* layer = gradient->GetTransform()->Parent())
                    layer->GetGameObject()->SetActive(false);
            }
        });
    }
    if (colorRefImage != nullptr) {
        engine::UiTween::Kill(colorRefImage);
        engine::UiTween::Scale(colorRefImage, 1.0f, initial ? 0.25f : 0.5f);
        engine::UiTween::AnchorPosY(colorRefImage, colorRefImageStartAnchoredY, 0.5f);
    }
    const TutorialStep* step = ActiveStep();
    // Brings back the tutorial panel that opening the description closed, unless the tutorial has
    // been completed meanwhile.
    if (HasTutorial() && step != nullptr && step->ShowTutorialPanel &&
        !_contexts->game.isTutorialCompleted()) {
        SetTutorial();
        ShowTutorialPanel();
    }
}

void PlayPanelBehaviour::SetComboParticles() {
    int counter = _contexts->game.hasComboCounter() ? _contexts->game.comboCounter().Value : 0;
    // Effects begin at a counter of 2, which gives index 0 and lights the first setup alone; 0 and
    // 1 give a negative index and turn all setups off.
    int a = counter - 2;
    if (a > int(comboParticles.size())) a = int(ComboVisualSetups.size()) - 1;
    if (a < 0) {
        for (const auto& setup : ComboVisualSetups)
            setup.Activate(false);
        return;
    }
    const std::vector<Color>* colors =
        _contexts->game.hasComboColor() ? &_contexts->game.comboColor().Colors : nullptr;
    for (int i = 0; i < int(ComboVisualSetups.size()); ++i) {
        const auto& setup = ComboVisualSetups[std::size_t(i)];
        setup.Activate(i <= a);
        // Only the first two setups are tinted, each with the combo colour of its own index when
        // there is one.
        if (i <= 1 && colors != nullptr && i < int(colors->size())) setup.SetColor((*colors)[std::size_t(i)]);
    }
}

void PlayPanelBehaviour::CheckColorRefButtonShowed() {
    if (colorRefInfoImage == nullptr) return;
    // The pulse below loops without end and this method runs repeatedly, so the old pulse is
    // stopped and the scale put back to 1 to keep the swing between 1 and 1.1.
    engine::UiTween::Kill(colorRefInfoImage);
    colorRefInfoImage->GetTransform()->SetLocalScale(Float3(1.0f));
    // The badge asks for one look at the chart; once seen (and saved) it is gone for good.
    SetActive(colorRefInfoImage, !Registry::ColorRefInfoShowed());
    if (!Registry::ColorRefInfoShowed())
        engine::UiTween::Scale(colorRefInfoImage, 1.1f, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

// Opens or closes the chart with its backdrop, in 0.3 s or 0.1 s. The kills come first so that
// reopening during a close is not followed by that close's completion hiding the backdrop.
void PlayPanelBehaviour::ShowColorMergeInfoPanel(bool show) {
    Kill(colorInfoPanelBG);
    if (colorInfoPanel != nullptr) engine::UiTween::Kill(colorInfoPanel);
    if (colorRefButtonInfoImage != nullptr) engine::UiTween::Kill(colorRefButtonInfoImage);
    const float d = show ? 0.3f : 0.1f;
    if (colorInfoPanelBG != nullptr) engine::UiTween::Fade(colorInfoPanelBG, show ? 0.4f : 0.0f, d);
    if (colorInfoPanel != nullptr) {
        auto tween = engine::UiTween::Scale(colorInfoPanel, show ? 1.0f : 0.0f, d)
                         .SetEase(show ? engine::Ease::OutBack : engine::Ease::InBack);
        if (!show) {
            engine::Image* backdrop = colorInfoPanelBG;
            // The backdrop stays active until the chart has shrunk, so its own fade of the same
            // length can be seen.
            tween.OnComplete([backdrop] { SetActive(backdrop, false); });
        }
    }
    if (colorRefButtonInfoImage != nullptr)
        engine::UiTween::Scale(colorRefButtonInfoImage, show ? 0.0f : 1.0f, 0.1f)
            .SetEase(engine::Ease::Linear);
    if (show) {
        SetActive(colorInfoPanelBG, true);
        // Saved before the badge check below, so the first opening already removes the badge.
        if (!Registry::ColorRefInfoShowed()) Registry::ColorRefInfoShowed(true);
    }
    CheckColorRefButtonShowed();
}

void PlayPanelBehaviour::CloseBoosterInfo() {
    // Touches no widgets itself: removing the component leads to OnAnyBoosterUseRemoved, which
    // restores the layout. With no booster in use it does nothing.
    if (_contexts->game.hasBoosterUse()) _contexts->game.RemoveBoosterUse();
}

void PlayPanelBehaviour::OnAnyBoosterUse(GameEntity*, BoosterType) {
    // The type passed in is not needed, because the layout reads the booster from the context.
    SetBoosterUsingButton(false);
}

void PlayPanelBehaviour::OnAnyBoosterUseRemoved(GameEntity*) {
    SetBoosterUsingButton(false);
}

void PlayPanelBehaviour::OnAnyComboCounter(GameEntity*, int value) {
    SetComboParticles();
    // The same threshold as the particles: a counter of 2 is the first that shows.
    if (comboPanelBehaviour != nullptr) comboPanelBehaviour->GetGameObject()->SetActive(value > 1);
}

void PlayPanelBehaviour::OnAnyLevelCompleted(GameEntity*) {
    if (levelWinParticle != nullptr) levelWinParticle->Play();
}

void PlayPanelBehaviour::OnAnyLevelNumber(DataEntity*, int) {
    // Cleared before Initialize, because the booster buttons and the tutorial panel both depend on
    // this flag; the other way round, the new level would be laid out with the old level's answer.
    _contexts->game.isTutorialCompleted(false);
    Initialize();
}
