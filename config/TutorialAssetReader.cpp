/*
 * Reads the tutorial steps from an asset tree and rejects those that could not be played on their
 * level. Each step is first filled from its keys, then checked for texts that must accompany a
 * flag, for booster buttons that are open and shown, and for targets that exist on the level's
 * tiles. Failures are raised on the node at fault, so the message points at the value to edit. The
 * level set must be loaded before this runs, because steps are checked against it.
 */
#include <algorithm>

#include "config/AssetReaders.hpp"

namespace {

bool IsBoosterTutorial(TutorialType type) {
    return type == TutorialType::HammerBooster || type == TutorialType::BrushBooster;
}

// The result points into the level's own tile list, so it is valid only while that list is
// unchanged. Null means no tile is at the position.
const Tile* FindTile(const ILevelConfig& level, Int2 position) {
    const auto& tiles = level.Tiles();
    const auto it =
        std::find_if(tiles.begin(), tiles.end(), [&](const Tile& t) { return t.Position == position; });
    return it == tiles.end() ? nullptr : &*it;
}

// Everything the placement, booster and hand logic will look up for this step must exist, or the level
// waits forever for a move the player cannot make.
void CheckTargets(const TutorialStep& step, const AssetNode& stepNode, const ILevelConfig& level,
                  const std::string& levelFile) {
    // Other steps may list targets freely; their positions are not checked against the level.
    const bool needsTargets = step.HasTargetTile || step.MoveHand || IsBoosterTutorial(step.Type);
    if (!needsTargets) return;
    const std::string why = IsBoosterTutorial(step.Type) ? "a booster tutorial is aimed at its first target"
                                                         : "hasTargetTile or moveHand is set";
    // An absent key has no node to report on, so its path is put together by hand; an empty list
    // does have one and fails there.
    if (step.TargetTilePositions.empty()) {
        if (!stepNode.Json().contains("targetTilePositions"))
            throw AssetError(stepNode.File(), stepNode.Path() + ".targetTilePositions",
                             "expected at least one [x, y] target, since " + why);
        stepNode.Child("targetTilePositions").Fail("expected at least one [x, y] target, since " + why);
    }
    // These nodes and step.TargetTilePositions come from the same array in the same order, so
    // index i pairs a position with the node to blame for it.
    const auto targets = stepNode.Child("targetTilePositions").Elements();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Int2 p = step.TargetTilePositions[i];
        const Tile* tile = FindTile(level, p);
        // The code below relies on Fail not returning, since the hammer check dereferences tile.
        if (!tile)
            targets[i].Fail(fmt::format("expected [x, y] of a tile of level {}; {} has no tile at [{}, {}]",
                                        step.TutorialLevel, levelFile, p.x, p.y));
        // The first two drops may go anywhere on the level. With i = 2, [2, 4] passes and [3, 4]
        // fails, even if a tile exists there.
        if (step.Type == TutorialType::Merge && i >= 2 && p.x != 2)
            targets[i].Fail("expected [2, y]: a merge step takes its third and later drops in column 2");
        if (step.Type == TutorialType::HammerBooster &&
            !(tile->IsWooden || tile->HasBlock || tile->IsRainbow))
            targets[i].Fail(
                fmt::format("expected a wooden tile or one with a starting cube; the hammer "
                            "refuses the free tile at [{}, {}] of {}",
                            p.x, p.y, levelFile));
    }
}

}  // namespace

ScriptableTutorialConfig ReadTutorialConfig(const AssetNode& root, const ILevelSetConfig& levelSet,
                                            const std::vector<std::string>& levelFiles,
                                            const IBoosterConfig& boosters) {
    AssetObject object(root);
    ScriptableTutorialConfig tutorial;
    // The note is read as a string and then discarded; it doesn't reach the configuration.
    if (auto note = object.Optional("note")) note->String();
    if (auto v = object.Optional("hasTutorial")) tutorial.HasTutorialFlag(v->Bool());
    const int levelCount = int(levelSet.LevelConfigs().size());

    std::vector<TutorialStep> steps;
    for (const auto& stepNode : object.Required("tutorialSteps").Elements()) {
        AssetObject o(stepNode);
        TutorialStep step;
        const AssetNode levelNode = o.Required("tutorialLevel");
        // Level numbers in the asset are 1-based. The range given here is what keeps the index
        // computed further down inside the level list.
        step.TutorialLevel = levelNode.Int(1, levelCount);
        step.Type = o.Required("type").Enum(TutorialTypeNames);
        // A missing key leaves the field as TutorialStep initialises it, so defaults live in that
        // struct and not here.
        auto flag = [&o](const char* key, bool& out) {
            if (auto v = o.Optional(key)) out = v->Bool();
        };
        auto text = [&o](const char* key, std::string& out) {
            if (auto v = o.Optional(key)) out = v->String();
        };
        flag("hasTargetTile", step.HasTargetTile);
        if (auto v = o.Optional("targetTilePositions"))
            for (const auto& element : v->Elements())
                step.TargetTilePositions.push_back(element.Cell());
        flag("showHammerBoosterButton", step.ShowHammerBoosterButton);
        flag("showBrushBoosterButton", step.ShowBrushBoosterButton);
        flag("showSwitchBlockBoosterButton", step.ShowSwitchBlockBoosterButton);
        flag("showScorePanel", step.ShowScorePanel);
        flag("showColorRefInfoButton", step.ShowColorRefInfoButton);
        flag("moveHand", step.MoveHand);
        flag("showButtonArrow", step.ShowButtonArrow);
        flag("showTutorialEndMergeText", step.ShowTutorialEndMergeText);
        text("tutorialEndMergeText", step.TutorialEndMergeText);
        flag("showTutorialPanel", step.ShowTutorialPanel);
        text("tutorialPanelImage", step.TutorialPanelImage);
        text("tutorialPanelHeaderText", step.TutorialPanelHeaderText);
        text("tutorialPanelDescriptionText", step.TutorialPanelDescriptionText);
        o.Finish();

        // Required is used here to get the node that the failure is attached to, not to read the
        // value again.
        if (step.ShowTutorialPanel && step.TutorialPanelHeaderText.empty())
            o.Required("tutorialPanelHeaderText")
                .Fail("expected a header text, since showTutorialPanel is set");
        if (step.ShowTutorialEndMergeText && step.TutorialEndMergeText.empty())
            o.Required("tutorialEndMergeText").Fail("expected a text, since showTutorialEndMergeText is set");

        // A locked booster button cannot be pressed, and a booster step lets nothing else be played.
        const bool hammer = step.Type == TutorialType::HammerBooster;
        if (IsBoosterTutorial(step.Type)) {
            // With an opening level of 5, a step on level 4 is rejected and one on level 5 is
            // accepted.
            const int opening = hammer ? boosters.HammerOpeningLevel() : boosters.ColorfulOpeningLevel();
            if (step.TutorialLevel < opening)
                levelNode.Fail(fmt::format("expected a level of at least {}, where the {} button opens",
                                           opening, hammer ? "hammer" : "brush"));
            const bool shown = hammer ? step.ShowHammerBoosterButton : step.ShowBrushBoosterButton;
            if (!shown)
                o.Required(hammer ? "showHammerBoosterButton" : "showBrushBoosterButton")
                    .Fail("expected true: the step is finished by pressing this button");
        }
        // levelFiles must run parallel to the level set, with entry i naming the file of level i;
        // otherwise messages would name the wrong file.
        const int index = step.TutorialLevel - 1;
        CheckTargets(step, stepNode, levelSet.LevelConfigs()[index], levelFiles[index]);
        // The step is moved away, so every check that reads it has to come before this line.
        steps.push_back(std::move(step));
    }
    object.Finish();
    tutorial.TutorialSteps(std::move(steps));
    return tutorial;
}
