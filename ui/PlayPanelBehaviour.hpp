#pragma once

#include <string>
#include <vector>

#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Sprite.hpp"
#include "engine/Tween.hpp"
#include "ui/ComboVisualSetup.hpp"
#include "ui/Widget.hpp"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine
class ComboPanelBehaviour;

// The in-level HUD: booster presentation, colour reference, combo effects and the tutorial card.
class PlayPanelBehaviour final : public Widget,
                                 public IAnyBoosterUseListener,
                                 public IAnyBoosterUseRemovedListener,
                                 public IAnyComboCounterListener,
                                 public IAnyTutorialCompletedListener,
                                 public IAnyBlackBlockTutorialListener,
                                 public IAnyLevelCompletedListener,
                                 public IAnyLevelNumberListener {
  public:
    // Where the booster buttons slide in from, and where the one not in use steps aside to.
    static constexpr float HammerAwayX = -200.0f;
    static constexpr float BrushAwayX = 200.0f;

    // Colour reference.
    engine::RectTransform* colorRefImage = nullptr;
    engine::RectTransform* colorRefInfoImage = nullptr;
    engine::RectTransform* colorRefButtonInfoImage = nullptr;
    engine::Image* colorInfoPanelBG = nullptr;
    engine::RectTransform* colorInfoPanel = nullptr;
    float colorRefImageStartAnchoredY = 0.0f;

    // Boosters.
    engine::RectTransform* hammerBoosterButton = nullptr;
    engine::RectTransform* brushBoosterButton = nullptr;
    engine::GameObject* hammerShineParticle = nullptr;
    engine::GameObject* brushShineParticle = nullptr;
    engine::SpritePtr hammerBoosterIcon;
    engine::SpritePtr brushBoosterIcon;
    std::string hammerBoosterDescription;
    std::string brushBoosterDescription;
    engine::RectTransform* boosterDescriptionPanel = nullptr;
    engine::Image* boosterDescriptionImage = nullptr;
    engine::Text* boosterDescriptionText = nullptr;
    engine::Image* gradientImage = nullptr;
    engine::RectTransform* blockSwitchButton = nullptr;
    float hammerBoosterAnchorX = 0.0f;
    float brushBoosterAnchorX = 0.0f;

    // HUD and effects.
    engine::GameObject* scorePanel = nullptr;
    engine::ParticleSystem* levelWinParticle = nullptr;
    std::vector<engine::GameObject*> comboParticles;
    std::vector<ComboVisualSetup> ComboVisualSetups;
    ComboPanelBehaviour* comboPanelBehaviour = nullptr;

    // Tutorial.
    engine::GameObject* tutorialPanel = nullptr;
    engine::RectTransform* tutorialPanelBG = nullptr;
    engine::Image* tutorialIcon = nullptr;
    engine::Text* tutorialHeaderText = nullptr;
    engine::Text* tutorialDescriptionText = nullptr;
    engine::RectTransform* tutorialArrow = nullptr;
    engine::Text* tutorialEndText = nullptr;
    engine::SpritePtr blackBlock;
    std::string blackBlockTutorialHeader;
    std::string blackBlockTutorialDescription;
    engine::TweenHandle blackBlockTutorialTween;

    void Initialize();
    void SetBoosterUsingButton(bool initial);
    void ShowAllButtons();
    // A booster button shows from its opening level on, and while a tutorial step runs only if the step
    // shows it.
    bool BoosterButtonShown(BoosterType type) const;
    void ShowBoosterButtons();
    void ShowBoosterDescriptionPanel(BoosterType type);
    void CloseBoosterDescriptionPanel(bool initial);
    void SetComboParticles();
    void SetTutorial();
    void ShowTutorialPanel();
    void CloseTutorialPanel();
    void SetTutorialPanel(const engine::SpritePtr& icon, const std::string& header,
                          const std::string& description);
    void CheckColorRefButtonShowed();
    // Closes the chart and its backdrop at once, without the closing animation.
    void CloseColorMergeInfoPanelNow();
    // The black-cube card waits while a tutorial step runs, so the lesson's own card and arrow stay.
    void ShowBlackBlockCardIfDue();

    // Control targets.
    void ShowColorMergeInfoPanel(bool show);
    void CloseBoosterInfo();

    void OnAnyBoosterUse(GameEntity* entity, BoosterType boosterType) override;
    void OnAnyBoosterUseRemoved(GameEntity* entity) override;
    void OnAnyComboCounter(GameEntity* entity, int value) override;
    void OnAnyTutorialCompleted(GameEntity* entity) override;
    void OnAnyBlackBlockTutorial(GameEntity* entity) override;
    void OnAnyLevelCompleted(GameEntity* entity) override;
    void OnAnyLevelNumber(DataEntity* entity, int number) override;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnShow() override;

  private:
    bool HasTutorial() const;
    bool HasAnyTutorial() const;
    const TutorialStep* ActiveStep() const;
    int LevelShown() const;
    void SlideX(engine::RectTransform* button, float x);

    Contexts* _contexts = nullptr;
    bool _blackBlockCardWaiting = false;
};
