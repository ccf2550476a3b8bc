/*
 * Finds the tutorial step of the current level; the three queries share one search, so they agree
 * on the active step.
 */
#include "config/TutorialConfig.hpp"

#include "config/Registry.hpp"
#include "core/Saturating.hpp"

const TutorialStep* ScriptableTutorialConfig::FindActive() const {
    // The level index is 0-based and steps are 1-based: index 4 looks for level 5, and INT_MAX
    // stays put.
    const int levelNumber = SaturatingAdd(_levelNumber ? _levelNumber() : Registry::LevelNo(), 1);
    for (const auto& step : _tutorialSteps)
        if (step.TutorialLevel == levelNumber) return &step;
    return nullptr;
}

const TutorialStep& ScriptableTutorialConfig::GetActiveTutorialStep() const {
    static const TutorialStep none;
    const TutorialStep* step = FindActive();
    return step ? *step : none;
}

bool ScriptableTutorialConfig::HasTutorial() const {
    const TutorialStep* step = FindActive();
    return step && !Registry::IsTutorialCompleted(step->Type);
}

bool ScriptableTutorialConfig::HasAnyTutorial() const {
    return FindActive() != nullptr;
}
