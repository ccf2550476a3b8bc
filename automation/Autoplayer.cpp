/*
 * Plays the game by reading the live entities, choosing a move and carrying it out as drags, taps
 * and button clicks through ScriptRunner. Step is the unit of play: it answers a menu or finish
 * panel when the settings allow, waits a frame while the game is not ready, and otherwise passes
 * Decide's choice to Act. Refusals are remembered in _refusedCells and _boostersRefused, which
 * narrow the next decision until a block is placed or replaced. PlayMoves and PlayFrames repeat
 * Step, measuring time by the engine's frame count.
 */
#include "automation/Autoplayer.hpp"

#include <algorithm>
#include <glm/common.hpp>
#include <span>

#include "automation/AutoplayerValuation.hpp"
#include "automation/ScriptRunner.hpp"
#include "config/BlockConfig.hpp"
#include "config/BoosterConfig.hpp"
#include "config/LevelConfig.hpp"
#include "config/LevelSetConfig.hpp"
#include "config/Registry.hpp"
#include "config/TutorialConfig.hpp"
#include "core/Saturating.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/Ui.hpp"
#include "game/GameSession.hpp"

namespace {

// A free switch is worth it only for a clearly better move (five points' worth).
constexpr std::int64_t kSwitchMargin = 500;
// Below this the best placement probably loses the level: time for a booster.
constexpr std::int64_t kRescueBelow = -20'000'000;
// What spending a booster costs in the valuation, so a booster is used only when it really helps.
constexpr std::int64_t kBoosterCost = 2'000;
// Gestures the game refuses in a row before the autoplayer counts itself stuck.
constexpr int kMaxFailedActs = 3;

// The names serve both to look the control up and to click it. A kind without a button gives an
// empty name.
const char* ButtonOf(Autoplayer::Kind kind) {
    switch (kind) {
        case Autoplayer::Kind::Switch:
            return "switch";
        case Autoplayer::Kind::Hammer:
            return "hammer";
        case Autoplayer::Kind::Brush:
            return "brush";
        default:
            return "";
    }
}

// Everything but Hammer maps to ColorfulPaint, so callers pass only Hammer or Brush.
BoosterType BoosterOf(Autoplayer::Kind kind) {
    return kind == Autoplayer::Kind::Hammer ? BoosterType::Hammer : BoosterType::ColorfulPaint;
}

// The entity must have a block colour. The target block is reused between decisions, so its
// offsets are cleared when there is no group; otherwise the cells of an earlier block would
// remain.
void ReadBlock(const GameEntity* e, AutoBlock& block) {
    block.color = e->blockColor().Value;
    block.rainbow = e->isRainbow();
    if (e->hasBlockGroup())
        block.offsets = e->blockGroup().Positions;
    else
        block.offsets.clear();
}

// Null when there is no tutorial or it is completed, which lets Decide go on to its own valuation.
const TutorialStep* RunningStep(Contexts& c) {
    if (!c.config.hasTutorialConfig() || !c.config.tutorialConfig().value) return nullptr;
    const ITutorialConfig& tutorial = *c.config.tutorialConfig().value;
    if (!tutorial.HasTutorial() || c.game.isTutorialCompleted()) return nullptr;
    return &tutorial.GetActiveTutorialStep();
}

// The best value and every cell reaching it.
struct Best {
    std::int64_t value = 0;
    bool valid = false;
    std::vector<Int2> cells;
    std::vector<int> points;

    // A higher value restarts the lists and an equal one joins them, so cells[i] and points[i]
    // belong together. Offers of 300, 500 and 500 leave two cells at 500. The `valid` flag lets a
    // negative first value in.
    void Offer(std::int64_t v, Int2 cell, int p) {
        if (!valid || v > value) {
            valid = true;
            value = v;
            cells.assign(1, cell);
            points.assign(1, p);
        } else if (v == value) {
            cells.push_back(cell);
            points.push_back(p);
        }
    }
};

// Tries the block at every board cell not excluded and leaves the top value with all its ties in
// `best`, whose old content is dropped first. Prepare runs once for the board, waiting blocks and
// rules, before any Try. The bonus is added to each outcome alike, so it changes how this result
// compares with others but not which cell wins.
void BestPlacement(Best& best, const AutoplayerBoard& board, const AutoBlock& block,
                   std::span<const AutoBlock> waiting, const AutoRules& rules, std::span<const Int2> excluded,
                   MoveValuer& valuer, std::int64_t bonus = 0) {
    best.valid = false;
    best.value = 0;
    best.cells.clear();
    best.points.clear();
    valuer.Prepare(board, waiting, rules);
    const Int2 size = board.Size();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const Int2 anchor(x, y);
            if (std::find(excluded.begin(), excluded.end(), anchor) != excluded.end()) continue;
            const MoveOutcome outcome = valuer.Try(block, anchor);
            if (outcome.valid) best.Offer(outcome.value + bonus, anchor, outcome.points);
        }
}

}  // namespace

// What a decision works on, kept from one decision to the next so that deciding allocates nothing once warm.
struct Autoplayer::Scratch {
    AutoplayerBoard board;
    AutoplayerBoard after;  // the board after a booster
    MoveValuer valuer;
    AutoBlock main;
    std::vector<AutoBlock> others;  // the first `otherCount` are this decision's
    std::size_t otherCount = 0;
    // The blocks that would wait after a switch, with the main block in front.
    std::vector<AutoBlock> waiting;
    // Results for the main block as things stand, for the block a switch would bring, and for the
    // main block after a trial booster.
    Best best, second, next;
    bool reserved = false;

    // Room for the level set's biggest board, made before the first decision, so that no decision
    // allocates on a board bigger than the ones before; `refused` too (a block is refused once per cell).
    void Reserve(Contexts& c, std::vector<Int2>& refused) {
        // Until a level set is configured nothing is reserved, and Decide calls this again each
        // time.
        if (reserved || !c.config.hasLevelSetConfig()) return;
        reserved = true;
        Int2 size{0};
        // The maximum is taken per axis: levels of 5x9 and 7x6 reserve 7x9, or 63 cells.
        for (const auto& level : c.config.levelSetConfig().value->LevelConfigs())
            size = glm::max(size, level.GridSize());
        const std::size_t cells = std::size_t(size.x) * std::size_t(size.y);
        constexpr std::size_t Offered = 4;
        constexpr std::size_t Cubes = 16;
        board.Reserve(size);
        after.Reserve(size);
        valuer.Reserve(size, Offered);
        for (Best* b : {&best, &second, &next}) {
            b->cells.reserve(cells);
            b->points.reserve(cells);
        }
        main.offsets.reserve(Cubes);
        refused.reserve(cells);
        others.resize(std::max(others.size(), Offered));
        waiting.resize(std::max(waiting.size(), Offered));
        for (auto* blocks : {&others, &waiting})
            for (AutoBlock& block : *blocks)
                block.offsets.reserve(Cubes);
    }
};

Autoplayer::Autoplayer(GameSession& session, ScriptRunner& gestures, Settings settings)
    : _session(session),
      _gestures(gestures),
      _settings(settings),
      _tieState(settings.seed),
      _scratch(std::make_unique<Scratch>()) {
    _scratch->Reserve(_session.contexts(), _refusedCells);
}

Autoplayer::~Autoplayer() = default;

// Picks an index below `count` from a seeded sequence, so the same seed and the same ties give the
// same game. With one candidate or none it returns 0 without advancing the state.
std::size_t Autoplayer::PickTie(std::size_t count) {
    if (count <= 1) return 0;
    // splitmix64
    std::uint64_t z = (_tieState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return std::size_t(z % count);
}

void Autoplayer::Frames(int count) {
    _gestures.Frames(count);
}

bool Autoplayer::ControlVisible(const std::string& name) const {
    return engine::Ui::FindControl(name).has_value();
}

// Holds only when the board has settled and a gesture can reach it: the game stage is showing, no
// booster is in use, the main block has a view, and no action is pending. Step runs single frames
// until then.
bool Autoplayer::Ready() const {
    Contexts& c = _session.contexts();
    if (!c.level.hasLevelStage() || c.level.levelStage().Stage != Stage::GameStage) return false;
    if (c.game.isInputInterruption() || c.game.isLevelCompleted() || c.game.hasBoosterUse()) return false;
    GameEntity* main = c.game.mainBlockEntity();
    if (!main || !main->hasPosition() || !main->hasView()) return false;
    if (c.game.GetGroup(GameMatcher::DoAction()).count() > 0) return false;
    if (c.game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::Tile, GameComponentsLookup::BoosterType}))
            .count() > 0)
        return false;
    auto& offered =
        c.game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::BlockColor})
                            .NoneOf({GameComponentsLookup::Tile, GameComponentsLookup::Destroyed}));
    // Blocks still sliding or scaling into place also hold the next move back.
    for (ecs::Entity* entity : offered.entities()) {
        auto* e = static_cast<GameEntity*>(entity);
        if (e->hasDoMove() || e->hasDoScale()) return false;
    }
    return true;
}

// Returns nothing when there is no main block, the tutorial has no target left, or no move is
// valid; Step takes that as being stuck.
std::optional<Autoplayer::Decision> Autoplayer::Decide() {
    Contexts& c = _session.contexts();
    GameEntity* main = c.game.mainBlockEntity();
    if (!main || !main->hasBlockColor()) return std::nullopt;

    // A tutorial step that names a target overrides the valuation. Other steps fall through to the
    // normal choice.
    if (const TutorialStep* step = RunningStep(c)) {
        const int count = c.game.hasPlacedBlockCount() ? c.game.placedBlockCount().Value : 0;
        const auto& targets = step->TargetTilePositions;
        const bool boosterStep =
            step->Type == TutorialType::HammerBooster || step->Type == TutorialType::BrushBooster;
        if (boosterStep || step->HasTargetTile) {
            // The number of blocks placed so far indexes the target list, so a count outside it
            // leaves no decision.
            if (count < 0 || std::size_t(count) >= targets.size()) return std::nullopt;
            const Int2 target = targets[std::size_t(count)];
            Decision d;
            d.tutorial = true;
            if (boosterStep) {
                d.kind = step->Type == TutorialType::HammerBooster ? Kind::Hammer : Kind::Brush;
                d.cell = target;
                d.buy = Registry::GetBoosterCount(BoosterOf(d.kind)) <= 0;
            } else {
                // In a Merge step the third and later blocks go to x = 2 and keep the target's
                // row: count 2 with target (1, 3) gives (2, 3).
                d.cell = {step->Type == TutorialType::Merge && count >= 2 ? 2 : target.x, target.y};
            }
            return d;
        }
    }

    Scratch& k = *_scratch;
    k.Reserve(c, _refusedCells);
    k.board.Read(c);
    const AutoplayerBoard& board = k.board;
    MoveValuer& valuer = k.valuer;
    AutoRules rules;
    rules.blockConfig = c.config.hasBlockConfig() ? c.config.blockConfig().value : nullptr;
    rules.canChangeColorLevel2 = rules.blockConfig && rules.blockConfig->CanChangeColorLevel2();
    rules.comboCounter = c.game.hasComboCounter() ? c.game.comboCounter().Value : 0;
    rules.score = c.game.hasScore() ? c.game.score().Value : 0;
    rules.targetScore = c.config.hasLevelConfig() ? c.config.levelConfig().value->TargetScore() : 0;

    ReadBlock(main, k.main);
    const AutoBlock& mainBlock = k.main;
    k.otherCount = 0;
    auto& offered =
        c.game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::BlockColor})
                            .NoneOf({GameComponentsLookup::Tile, GameComponentsLookup::Destroyed}));
    for (ecs::Entity* entity : offered.entities()) {
        auto* e = static_cast<GameEntity*>(entity);
        if (e == main) continue;
        if (k.otherCount == k.others.size()) k.others.emplace_back();
        ReadBlock(e, k.others[k.otherCount++]);
    }
    const std::span<const AutoBlock> others(k.others.data(), k.otherCount);
    // Refused cells hold for one main block only. A new creation index means another block, so the
    // list starts afresh.
    if (_refusedBlock != main->CreationIndex()) {
        _refusedBlock = main->CreationIndex();
        _refusedCells.clear();
    }

    Best& best = k.best;
    BestPlacement(best, board, mainBlock, others, rules, _refusedCells, valuer);
    Decision decision;
    std::int64_t bestValue = best.value;
    bool have = best.valid;

    // One switch at most between placements, or the autoplayer could swap the same two blocks back
    // and forth.
    if (!others.empty() && !_switchedSincePlacement) {
        // Copied element by element into kept blocks, so their cell lists keep their storage.
        if (k.waiting.size() < others.size()) k.waiting.resize(others.size());
        // Models the queue after a switch: with A as main and B, C waiting, B is placed while A
        // and C wait.
        k.waiting[0] = mainBlock;
        for (std::size_t i = 1; i < others.size(); ++i)
            k.waiting[i] = others[i];
        const std::span<const AutoBlock> waiting(k.waiting.data(), others.size());
        const Best& second = k.second;
        // No cells are excluded, since the refusals concern the main block. If the best placement
        // is worth 1200, a switch needs at least 1701; if there is none, any valid switch will do.
        BestPlacement(k.second, board, others.front(), waiting, rules, {}, valuer);
        // Finding the button walks the whole UI: asked only when the switch would be worth it.
        if (second.valid && (!have || second.value > bestValue + kSwitchMargin) &&
            ControlVisible(ButtonOf(Kind::Switch))) {
            decision.kind = Kind::Switch;
            bestValue = second.value;
            have = true;
        }
    }

    // Boosters are tried only when neither placing nor switching gives an acceptable value, and
    // not after a refusal until the next placement.
    if ((!have || bestValue < kRescueBelow) && !_boostersRefused) {
        const IBoosterConfig* boosters =
            c.config.hasBoosterConfig() ? c.config.boosterConfig().value : nullptr;
        // The stored number is one below the level that opening levels are compared with: 4 counts
        // as level 5.
        const int levelShown = SaturatingAdd(c.data.hasLevelNumber() ? c.data.levelNumber().Number : 0, 1);
        for (Kind kind : {Kind::Hammer, Kind::Brush}) {
            const BoosterType type = BoosterOf(kind);
            if (!boosters || levelShown < boosters->GetOpeningLevel(type)) continue;
            // Only boosters in stock: coins are the player's to spend, not the autoplayer's.
            if (Registry::GetBoosterCount(type) <= 0) continue;
            if (!ControlVisible(ButtonOf(kind))) continue;
            const Int2 size = board.Size();
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) {
                    const Int2 cell(x, y);
                    const CellState& state = board.At(cell);
                    // A closed lock is no target for either tool.
                    if (!state.tile || state.locked || state.target) continue;
                    AutoplayerBoard& after = k.after;
                    // Each trial alters the board, so every cell starts from a new copy.
                    after = board;
                    std::int64_t value = 0;
                    if (kind == Kind::Hammer) {
                        // The hammer needs a cube or wood to hit, while the brush below skips wood
                        // but may paint an empty tile.
                        if (!state.cube && !state.wooden) continue;
                        after.Hammer(cell);
                    } else {
                        if (state.wooden) continue;
                        after.Paint(cell);
                        int exploded = 0;
                        // Painting can set off an explosion by itself, so its points are counted
                        // before any block is placed.
                        const int points = after.Explode(std::span<const Int2>(&cell, 1), rules.blockConfig,
                                                         rules.comboCounter, exploded);
                        AutoRules paintedRules = rules;
                        paintedRules.score += points;
                        // If the paint alone reaches the target, the board is valued as it stands,
                        // with no placement needed: score 950 plus 60 points passes a target of
                        // 1000. Otherwise the best following placement decides, with 100 of value
                        // added per point already earned, here 6000.
                        if (paintedRules.score >= rules.targetScore) {
                            value = ValueBoard(after, points, exploded, others, rules).value;
                        } else {
                            const Best& next = k.next;
                            BestPlacement(k.next, after, mainBlock, others, paintedRules, {}, valuer,
                                          100 * points);
                            if (!next.valid) continue;
                            value = next.value;
                        }
                    }
                    if (kind == Kind::Hammer) {
                        const Best& next = k.next;
                        BestPlacement(k.next, after, mainBlock, others, rules, {}, valuer);
                        // A booster that still leaves the main block nowhere to go is no
                        // candidate.
                        if (!next.valid) continue;
                        value = next.value;
                    }
                    // The cost is taken off before comparing: against a best of -25,000,000 the
                    // trial must come out above -24,998,000.
                    value -= kBoosterCost;
                    // Strictly greater, so on a tie the earlier candidate stays: the hammer before
                    // the brush, then the lower y, then the lower x.
                    if (!have || value > bestValue) {
                        have = true;
                        bestValue = value;
                        decision.kind = kind;
                        decision.cell = cell;
                    }
                }
        }
    }

    if (!have) return std::nullopt;
    // The kind is still Place only if `best` was valid, so there is at least one cell to pick
    // from. Switches and boosters have settled their choice above.
    if (decision.kind == Kind::Place) {
        const std::size_t pick = PickTie(best.cells.size());
        decision.cell = best.cells[pick];
        decision.points = best.points[pick];
    }
    return decision;
}

// Carries out one decision and tells whether the game took it. Refusals are counted here, while
// Step decides when there have been too many.
bool Autoplayer::Act(const Decision& d) {
    Contexts& c = _session.contexts();
    try {
        if (d.kind == Kind::Place) {
            // A placement is recognised by the main block changing. The same creation index after
            // the drag means the block went back, and the cell is barred for it; having no main
            // block afterwards counts as placed.
            const int before = c.game.mainBlockEntity()->CreationIndex();
            _gestures.Drag(d.cell);
            GameEntity* now = c.game.mainBlockEntity();
            if (now && now->CreationIndex() == before) {
                ++_stats.refused;
                _refusedCells.push_back(d.cell);
                return false;
            }
            ++_stats.moves;
            // A placement changes the board, so switching and boosters are open again.
            _switchedSincePlacement = false;
            _boostersRefused = false;
            return true;
        }
        if (d.kind == Kind::Switch) {
            _gestures.Click(ButtonOf(d.kind));
            ++_stats.switches;
            _switchedSincePlacement = true;
            return true;
        }
        // A booster takes two gestures: the button arms it, which shows as BoosterUse, and the tap
        // on the cell uses it up, which removes BoosterUse. Each is checked before going on.
        _gestures.Click(ButtonOf(d.kind));
        if (!c.game.hasBoosterUse()) {
            ++_stats.refused;
            return false;
        }
        _gestures.Tap(d.cell);
        if (c.game.hasBoosterUse()) {
            // Not taken: disarm rather than leave the booster waiting for a tap.
            _gestures.Click(ButtonOf(d.kind));
            ++_stats.refused;
            return false;
        }
        ++(d.kind == Kind::Hammer ? _stats.hammers : _stats.brushes);
        return true;
    } catch (const ScriptError&) {
        // A gesture the runner cannot perform counts as a refusal, so it also runs into Step's
        // limit.
        ++_stats.refused;
        return false;
    }
}

bool Autoplayer::UsePanel() {
    // During the wait after a press this reports nothing done, and Step carries on with its other
    // checks.
    if (FramesRun() < _panelWaitUntil) return false;
    Contexts& c = _session.contexts();
    // No stage yet is treated as the main menu.
    const Stage stage = c.level.hasLevelStage() ? c.level.levelStage().Stage : Stage::MainMenu;
    const char* button = nullptr;
    if (stage == Stage::FinishComplete && ControlVisible("claim")) {
        button = "claim";
        ++_stats.claims;
    } else if (stage == Stage::FinishFail && ControlVisible("retry")) {
        button = "retry";
        ++_stats.retries;
    } else if (stage == Stage::MainMenu && ControlVisible("tapToStart")) {
        button = "tapToStart";
    }
    if (!button) return false;
    _gestures.Click(button);
    // Give the panel time to answer before pressing anything again.
    _panelWaitUntil = FramesRun() + 30;
    return true;
}

// Returns true when it pressed or tried something, even if the game refused it, and false when it
// only let a frame pass.
bool Autoplayer::Step() {
    if (_settings.playOn && UsePanel()) return true;
    if (Ready()) {
        auto d = Decide();
        if (d) {
            _stuck = false;
            if (_settings.recordDecisions) _stats.decisions.push_back(*d);
            if (Act(*d)) {
                _failedActs = 0;
                return true;
            }
            // A booster the game keeps refusing is not tried again before the next placement; a tutorial
            // step it cannot carry out leaves it stuck.
            if (d->kind == Kind::Hammer || d->kind == Kind::Brush) _boostersRefused = true;
            // The first two refusals in a row return here for a new decision. The third falls
            // through and marks the autoplayer stuck, as does having no decision at all.
            if (++_failedActs < kMaxFailedActs) return true;
        }
        _failedActs = 0;
        _stuck = true;
        // When playing on, being stuck is resolved by restarting the level; otherwise the flag
        // stays for PlayMoves to see.
        if (_settings.playOn && ControlVisible("restart")) {
            _gestures.Click("restart");
            _gestures.Click("restartConfirm");
            return true;
        }
    }
    Frames(1);
    return false;
}

// Returns the number of blocks placed, which may be less than asked. Switches and boosters do not
// count as moves. It ends early at the frame limit, tested only between steps, or when stuck
// without playing on.
int Autoplayer::PlayMoves(int moves, long maxFrames) {
    const int start = _stats.moves;
    const long end = FramesRun() + maxFrames;
    while (_stats.moves - start < moves && FramesRun() < end) {
        Step();
        if (_stuck && !_settings.playOn) break;
    }
    return _stats.moves - start;
}

// Unlike PlayMoves, this keeps stepping when stuck, until the frames are used up.
void Autoplayer::PlayFrames(long frames) {
    const long end = FramesRun() + frames;
    while (FramesRun() < end)
        Step();
}

long Autoplayer::FramesRun() const {
    // The engine's own count, so frames spent inside gestures are included in every limit.
    return _session.engine().GetClock().frameCount;
}
