// The follow-ups of a placement: the combo update, the fail check with its fit test, and the win check.
#include "config/BlockConfig.hpp"
#include "config/LevelConfig.hpp"
#include "systems/BlockExplodeSystem.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/DropRule.hpp"
#include "systems/Extentions.hpp"

// The action runs after the planned ripple, because ComboUpdate needs the hasExplode flag that the
// individual explosions set.
void BlockExplodeSystem::CheckCombo(float delay) {
    _contexts.game.CreateEntity()->AddDoAction(delay, [this] { ComboUpdate(); });
}

void BlockExplodeSystem::ComboUpdate() {
    // A placement that exploded nothing leaves counter, colours and timer as they were.
    if (!hasExplode) return;
    GameContext& game = _contexts.game;
    const IBlockConfig* config = BlockConfig();
    if (!config) return;
    const int v = game.hasComboCounter() ? game.comboCounter().Value : 0;
    int next = v + 1;
    if (!game.hasComboColor()) game.ReplaceComboColor({});
    // The first combo step records no colour. With a counter of 0 and five exploding cubes, next
    // is 1 here, then the hasTwoCombo branch records one colour and makes it 2. From a counter of
    // 1 the same explosion records two colours and ends at 3.
    if (next > 1) game.comboColor().Colors.push_back(config->GetComboColor(lastExplodeBlockColor));
    if (hasTwoCombo) {
        game.comboColor().Colors.push_back(config->GetComboColor(lastExplodeBlockColor));
        next = v + 2;
    }
    game.ReplaceComboTimer(config->ComboTime());
    game.ReplaceComboCounter(next);

    if (const ComboMessageTextsInfo* message = config->GetComboMessageTextInfo(next)) {
        comboToastMessagePosition.y = 5.0f;
        GameEntity* toast = game.CreateEntity();
        toast->AddPosition(comboToastMessagePosition);
        toast->AddRotation(Float3(90.0f, 0.0f, 0.0f));
        toast->AddScale(Float3(2.0f));
        toast->AddDelayedDestroy(1.0f);
        toast->AddToastText(message->Text, config->GetComboColor(lastExplodeBlockColor));
        toast->AddAsset("ToastText");
    }
}

void BlockExplodeSystem::CheckFail(float delay) {
    GameEntity* check = _contexts.game.CreateEntity();
    // The entity is captured so that FailCheck can put the follow-up action on the same carrier.
    check->AddDoAction(delay, [this, check] { FailCheck(check); });
}

void BlockExplodeSystem::FailCheck(GameEntity* checkEntity) {
    GameContext& game = _contexts.game;
    _tileGroup.GetEntities(_tileEntities);
    GameEntity* lastEmpty = nullptr;
    int freeCount = 0;
    const EntityCells cells{_contexts};
    for (GameEntity* entity : _tileEntities) {
        // The tile group also returns cubes lying on tiles; skipping them counts each free cell
        // through its tile.
        if (entity->hasBlockColor() || !FreeCell(cells(entity->tile().Position))) continue;
        ++freeCount;
        lastEmpty = entity;
    }
    // The position is published only while exactly one cell is free; with zero, two or more, an
    // earlier one is withdrawn.
    if (freeCount == 1) {
        game.ReplaceLastEmptyTile(lastEmpty->tile().Position);
    } else if (game.hasLastEmptyTile()) {
        game.RemoveLastEmptyTile();
    }
    if (game.isLevelCompleted()) return;
    // The level already ended (an earlier check lost it): one loss is scheduled once.
    if (game.isInputInterruption()) return;

    // A full board still plays on while a waiting block can merge onto a cube.
    if (!UnplacedBlocksFail()) return;
    // Set before the one second wait, so a further check arriving meanwhile stops at the guard
    // above.
    game.isInputInterruption(true);
    game.ReplaceGeneratedBlockCount(0);
    checkEntity->ReplaceDoAction(1.0f, [this] { FailTransition(); });
}

void BlockExplodeSystem::FailTransition() {
    // Cubes still exploding when the loss was found may have reached the target meanwhile: a won level
    // is not also lost.
    if (_contexts.game.isLevelCompleted()) return;
    if (GameEntity* main = _contexts.game.mainBlockEntity()) main->isMainBlock(false);
    _contexts.level.ReplaceLevelStage(Stage::FinishFail);
}

// One placeable block is enough to play on. With no waiting block the loop rejects nothing and the
// answer is true.
bool BlockExplodeSystem::UnplacedBlocksFail() {
    _notPlacedBlockGroup.GetEntities(_notPlacedBlockEntities);
    for (GameEntity* block : _notPlacedBlockEntities)
        if (IsPlaceable(block)) return false;
    return true;
}

bool BlockExplodeSystem::IsPlaceable(const GameEntity* block) {
    const BlockShape shape = ShapeOf(block);
    // Asked once per block, since the answer does not depend on the anchor.
    const bool canChange = CanChangeColorLevel2(_contexts);
    const EntityCells cells{_contexts};
    _tileGroup.GetEntities(_tileEntities);
    for (GameEntity* anchor : _tileEntities) {
        if (anchor->hasBlockColor()) continue;  // the cube's tile is an anchor of its own
        if (CanPlaceBlock(cells, anchor->tile().Position, shape, canChange)) return true;
    }
    return false;
}

void BlockExplodeSystem::CheckWin() {
    GameContext& game = _contexts.game;
    const ILevelConfig* level = LevelConfig();
    // Reaching the target exactly wins: at a target of 100, a score of 100 passes and 99 returns.
    if (!level || !game.hasScore() || game.score().Value < level->TargetScore()) return;
    if (!_contexts.level.hasLevelStage() || _contexts.level.levelStage().Stage != Stage::GameStage) return;
    // Cubes later in the same ripple raise the score again; this flag keeps them from scheduling a
    // second win.
    if (game.isLevelCompleted()) return;
    game.isInputInterruption(true);
    game.isLevelCompleted(true);
    game.ReplaceGeneratedBlockCount(0);
    game.CreateEntity()->AddDoAction(1.0f, [this] { WinTransition(); });
}

void BlockExplodeSystem::WinTransition() {
    // The block loses its main role before the stage changes, as in FailTransition.
    if (GameEntity* main = _contexts.game.mainBlockEntity()) main->isMainBlock(false);
    _contexts.level.ReplaceLevelStage(Stage::FinishComplete);
}
