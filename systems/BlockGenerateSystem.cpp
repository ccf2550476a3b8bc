/*
 * Each run snapshots three entity groups into reusable lists, refills the two offering slots when
 * at most one block is left, then carries out a pending slot switch. A refill promotes a lone
 * survivor to the main slot and builds the missing blocks, from the level's scripted list while
 * the running block count is inside it and at random afterwards. The lists keep the state from the
 * start of the run, so a step that must see freshly built blocks asks the group itself.
 */
#include "systems/BlockGenerateSystem.hpp"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.hpp"
#include "config/LevelConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Random.hpp"
#include "systems/Extentions.hpp"

using engine::Random;

namespace {

float Distance(Float3 a, Float3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

BlockGenerateSystem::BlockGenerateSystem(Contexts& contexts)
    : _contexts(contexts),
      _blockGroup(
          contexts.game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::BlockColor})
                                     .NoneOf({GameComponentsLookup::Destroyed, GameComponentsLookup::Tile}))),
      _tileGroup(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::Tile})
              .NoneOf({GameComponentsLookup::Destroyed, GameComponentsLookup::BlockColor,
                       GameComponentsLookup::Target}))),
      _blockInTileGroup(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::BlockColor, GameComponentsLookup::Tile})
              .NoneOf({GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) {
          for (auto* list : {&_blockEntities, &_tileEntities, &_blockInTileEntities, &_emptyTiles})
              list->reserve(entities);
      }) {
    // Every colour or type a selection can name, and a Triple's two offsets: the first of each allocates
    // nothing in play.
    _indices.reserve(8);
    _offsets.reserve(2);
    // The slots are read once, here; without a game config at construction both stay at the
    // origin. Only x and z are taken, so the slots lie at height 0.
    if (contexts.config.hasGameConfig()) {
        const IGameConfig& config = *contexts.config.gameConfig().value;
        const Float3 main = config.MainBlockGenerationAreaPosition();
        const Float3 second = config.SecondBlockGenerationAreaPosition();
        _mainPosition = {main.x, 0.0f, main.z};
        _secondaryPosition = {second.x, 0.0f, second.z};
    }
}

void BlockGenerateSystem::Execute() {
    _blockGroup.GetEntities(_blockEntities);
    _tileGroup.GetEntities(_tileEntities);
    _blockInTileGroup.GetEntities(_blockInTileEntities);
    if (_blockGroup.count() <= 1) GenerateNewCubes();
    // Works on the snapshot, so blocks built by the refill above cannot be switched before the
    // next run.
    CheckSwitch();
}

// Searches the list Execute filled, so a block built in this run is not found, though the flag
// itself is read live. Null when no listed block is main.
GameEntity* BlockGenerateSystem::SnapshotMainBlock() const {
    for (auto* e : _blockEntities)
        if (e->isMainBlock()) return e;
    return nullptr;
}

void BlockGenerateSystem::SetMainBlock(GameEntity* entity) {
    // A restart refills the slots while the old blocks are only flagged Destroyed; one of them may still
    // carry the flag, and two carriers would break every lookup of the main block.
    if (auto* current = _contexts.game.mainBlockEntity(); current && current != entity)
        current->isMainBlock(false);
    entity->isMainBlock(true);
}

void BlockGenerateSystem::GenerateNewCubes() {
    auto& level = _contexts.level;
    if (!level.hasLevelStage() || level.levelStage().Stage != Stage::GameStage) return;
    const int k = int(_blockEntities.size());

    if (k == 1) {
        auto* remaining = _blockEntities.front();
        SetMainBlock(remaining);
        remaining->ReplaceScale(Extentions::GetBlockScale(remaining));
        // 50 is a speed, not a duration: DoMoveSystem steps by Time * dt, so a frame of 0.02 moves
        // the block one unit.
        remaining->ReplaceDoMove(_mainPosition - Extentions::GetBlockCenter(remaining), 50.0f, 0.0f, nullptr);
    }

    for (int i = 0; i < 2 - k; ++i) {
        auto* entity = GetNextBlock();
        // With both slots empty the first new block becomes main; beside a survivor the single new
        // block takes the second slot.
        const bool main = k == 0 && i == 0;
        if (main) SetMainBlock(entity);
        entity->ReplaceScale(Extentions::GetBlockScale(entity));
        const Float3 slot = main ? _mainPosition : _secondaryPosition;
        entity->ReplacePosition(slot - Extentions::GetBlockCenter(entity));
        // Zeroed only after the block was placed at its full scale; DoScale then grows it back,
        // the second block of a double refill starting 0.1 later.
        entity->ReplaceScale({0, 0, 0});
        entity->ReplaceAsset("Block");
        entity->ReplaceDoScale(Extentions::GetBlockScale(entity), 50.0f, float(i) * 0.1f, nullptr);
    }
}

void BlockGenerateSystem::CheckSwitch() {
    auto& game = _contexts.game;
    if (!game.hasBoosterUse() || game.boosterUse().BoosterType != BoosterType::ChangeSlots) return;
    // With fewer than two offered blocks (one was just placed) the request waits for the refill.
    if (_blockEntities.size() < 2) return;

    auto* a = _blockEntities[0];
    auto* b = _blockEntities[1];
    const Float3 soundPosition = a->position().Value;
    // The nearer slot counts as a's present one and a is sent to the other: 4 from main and 1 from
    // second means it moves to main. The main flag plays no part in this choice.
    const bool aToMain = Distance(soundPosition, _mainPosition) > Distance(soundPosition, _secondaryPosition);

    if (a->isMainBlock()) {
        // Cleared before the other is set, so two blocks never carry the flag at once.
        a->isMainBlock(false);
        b->isMainBlock(true);
    } else {
        b->isMainBlock(false);
        a->isMainBlock(true);
    }

    const std::pair<GameEntity*, Float3> moves[] = {{a, aToMain ? _mainPosition : _secondaryPosition},
                                                    {b, aToMain ? _secondaryPosition : _mainPosition}};
    for (const auto& [block, slot] : moves) {
        block->ReplaceScale(Extentions::GetBlockScale(block));
        block->ReplaceDoMove(slot - Extentions::GetBlockCenter(block), 50.0f, 0.0f, nullptr);
    }

    // Consumes the request; left in place, it would swap the blocks back on the next run.
    game.RemoveBoosterUse();
    Extentions::CreateSoundEntity(_contexts, soundPosition, "BlockSwitchSound");
}

// Needs a level config. The index is the number of blocks built so far: with three scripted
// blocks, 0 to 2 come from the script and 3 onwards are random.
GameEntity* BlockGenerateSystem::GetNextBlock() {
    auto& game = _contexts.game;
    const int index = game.hasGeneratedBlockCount() ? game.generatedBlockCount().Value : 0;
    auto* entity = game.CreateEntity();

    const auto& scripted = _contexts.config.levelConfig().value->LevelBlocks();
    if (!scripted.empty() && index >= 0 && index < int(scripted.size()))
        ApplyScriptedBlock(entity, index);
    else
        ApplyRandomBlock(entity);

    // Rainbow reward for a long combo, unless one is already offered.
    if (game.hasComboCounter() && game.comboCounter().Value >= 4) {
        // Asked of the live group: a refill of both slots must not offer two.
        bool offered = false;
        for (const auto* e : _blockGroup.entities())
            offered = offered || (e != entity && static_cast<const GameEntity*>(e)->isRainbow());
        if (!offered) {
            // Only the flag and colour change; a group given above stays, so the reward can also
            // be a double or triple.
            entity->isRainbow(true);
            entity->ReplaceBlockColor({0, 0, 0});
        }
    }

    game.ReplaceGeneratedBlockCount(index + 1);
    return entity;
}

void BlockGenerateSystem::ApplyScriptedBlock(GameEntity* entity, int index) {
    const BlockSettings& s = _contexts.config.levelConfig().value->LevelBlocks()[std::size_t(index)];
    entity->AddBlockColor(s.IsRainbow ? Int3(0, 0, 0)
                                      : Extentions::ConvertBlockColorEnumToBlockColor(s.BlockColor));
    entity->isRainbow(s.IsRainbow);
    if (s.BlockType == BlockType::Triple) {
        // An out-of-range shape in the data falls back to the first one rather than reading past the table.
        const auto shape = std::size_t(s.TripleBlockType) < _predefinedTripleBlocks.size()
                               ? std::size_t(s.TripleBlockType)
                               : std::size_t(0);
        const auto& offsets = _predefinedTripleBlocks[shape];
        // A group lists only the cells beyond the block's own: two offsets for a Triple, one for a
        // Double, and no group for a Single.
        entity->AddBlockGroup({offsets[0], offsets[1]});
    } else if (s.BlockType == BlockType::Double) {
        entity->AddBlockGroup({s.DoubleBlockType == DoubleBlockType::Vertical ? Int2(0, 1) : Int2(1, 0)});
    }
}

void BlockGenerateSystem::ApplyRandomBlock(GameEntity* entity) {
    auto& game = _contexts.game;
    const ILevelConfig& config = *_contexts.config.levelConfig().value;
    const int score = game.hasScore() ? game.score().Value : 0;
    // Progress towards the target: 50 of 200 gives 0.25, and a score past the target gives more
    // than 1. The floor of 1 prevents division by zero.
    const float t = float(score) / float(std::max(config.TargetScore(), 1));
    const float v = config.LevelDifficultyCurve().Evaluate(t);

    int level = GetDifficultyLevel(v);
    SetEmptyTiles(true);
    entity->AddBlockColor(GetColor(t * v));

    if (config.UseSelectedBlockTypes()) {
        auto& selected = GetSelectedBlockTypeIndices(config.SelectedTypes(), _indices);
        if (!selected.empty()) {
            for (int& s : selected)
                s -= 1;  // Single 0, Double 1, Triple 2
            // Brings a level outside the selection back into it, relying on ascending order: {1,
            // 2} turns 0 into 1, {0, 1} turns 2 into 1, and a gap such as 1 in {0, 2} draws one at
            // random. An empty selection leaves the level alone.
            if (std::find(selected.begin(), selected.end(), level) == selected.end()) {
                if (selected.size() == 1)
                    level = selected.front();
                else if (level > selected.back())
                    level = selected.back();
                else if (level < selected.front())
                    level = selected.front();
                else
                    level = selected[std::size_t(Random::Range(0, int(selected.size())))];
            }
        }
    }

    if (level != 0) {
        // When no group can be made, the block simply stays a single.
        if (CreateCubeGroup(level, _offsets)) entity->AddBlockGroup(_offsets);
    }
    entity->isRainbow(false);
}
