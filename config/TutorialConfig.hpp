#pragma once
// Tutorial steps and the queries that find the step of the current level.

#include <functional>
#include <string>
#include <vector>

#include "core/Types.hpp"

// One tutorial step, run on one level.
struct TutorialStep {
    int TutorialLevel = 0;  // 1-based level number (level index + 1)
    TutorialType Type = TutorialType::Placement;
    bool HasTargetTile = false;
    std::vector<Int2> TargetTilePositions;  // one per required placement, in order
    bool ShowHammerBoosterButton = false;
    bool ShowBrushBoosterButton = false;
    bool ShowSwitchBlockBoosterButton = false;
    bool ShowScorePanel = false;
    bool ShowColorRefInfoButton = false;
    bool MoveHand = false;
    bool ShowButtonArrow = false;
    bool ShowTutorialEndMergeText = false;
    std::string TutorialEndMergeText;
    bool ShowTutorialPanel = false;
    std::string TutorialPanelImage;  // sprite name
    std::string TutorialPanelHeaderText;
    std::string TutorialPanelDescriptionText;
};

// Read-only view of the tutorial configuration; answers follow the current level at every call.
class ITutorialConfig {
  public:
    virtual ~ITutorialConfig() = default;
    virtual const std::vector<TutorialStep>& TutorialSteps() const = 0;
    // The first step of the current level, or a step with every field zero, false or empty.
    virtual const TutorialStep& GetActiveTutorialStep() const = 0;
    // The current level has a step whose tutorial is not completed yet.
    virtual bool HasTutorial() const = 0;
    // The current level has a step, completed or not.
    virtual bool HasAnyTutorial() const = 0;
};

// Tutorial configuration asset.
class ScriptableTutorialConfig final : public ITutorialConfig {
  public:
    const std::vector<TutorialStep>& TutorialSteps() const override { return _tutorialSteps; }
    const TutorialStep& GetActiveTutorialStep() const override;
    bool HasTutorial() const override;
    bool HasAnyTutorial() const override;

    void TutorialSteps(std::vector<TutorialStep> value) { _tutorialSteps = std::move(value); }
    // Carried by the asset; nothing in the game reads it.
    bool HasTutorialFlag() const { return _hasTutorial; }
    void HasTutorialFlag(bool value) { _hasTutorial = value; }

    // Where the current 0-based level index comes from; the game passes the data context's level number.
    // Until then the saved level number is used.
    void UseLevelNumber(std::function<int()> levelNumber) { _levelNumber = std::move(levelNumber); }

  private:
    const TutorialStep* FindActive() const;

    std::vector<TutorialStep> _tutorialSteps;
    bool _hasTutorial = false;
    std::function<int()> _levelNumber;
};
