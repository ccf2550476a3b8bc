/*
 * Turns a placement into a timed chain of explosions. Execute gathers the matching lines through
 * the placed cubes into one list, then plans a delayed action for each cube, later the farther it
 * lies from the placement, and schedules the combo update and the fail check behind the last one.
 * Cubes are scored, flagged destroyed and checked for a win only when their own action runs. The
 * planning step leaves the colour, size and centre of the explosion in members that the combo
 * update reads afterwards, so the order of planning, ripple and checks matters.
 */
#include "systems/BlockExplodeSystem.hpp"

#include <cmath>
#include <string>

#include "config/BlockConfig.hpp"
#include "config/LevelConfig.hpp"
#include "core/Saturating.hpp"
#include "engine/Random.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/Extentions.hpp"
#include "systems/LineRule.hpp"

namespace {

float Distance(Int2 a, Int2 b) {
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return std::sqrt(float(dx * dx + dy * dy));
}

// Keeps first-met order and drops repeats, so a cube on both a row run and a column run is planned
// once. The search is linear, which suits lists of board size.
template <class T>
void AppendUnique(std::vector<T*>& list, T* item) {
    for (T* existing : list)
        if (existing == item) return;
    list.push_back(item);
}

}  // namespace

// Both groups separate cubes by the Tile component: a coloured entity without it is still waiting,
// one with it lies on the board and appears in the tile group next to the tiles themselves. The
// hook grows the scratch lists together with the context's room for entities.
BlockExplodeSystem::BlockExplodeSystem(Contexts& contexts)
    : ecs::ReactiveSystem<GameEntity>(GetTrigger(contexts.game)),
      _contexts(contexts),
      _tileGroup(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::Tile}).NoneOf({GameComponentsLookup::Destroyed}))),
      _notPlacedBlockGroup(
          contexts.game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::BlockColor})
                                     .NoneOf({GameComponentsLookup::Tile, GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) {
          for (auto* list :
               {&_explodeBlocks, &_tempExplodeBlocks, &_tileEntities, &_notPlacedBlockEntities, &_line})
              list->reserve(entities);
          _run.reserve(entities);
      }) {
    _colorTally.reserve(8);
    _neighbours.reserve(4);
    // Room for a whole large board going off at once.
    _pendingExplosions.reserve(512);
    _freeExplosionSlots.reserve(512);
}

std::unique_ptr<ecs::Collector> BlockExplodeSystem::GetTrigger(GameContext& context) {
    return context.CreateCollector(GameMatcher::LastPlacedBlockPosition(), ecs::GroupEvent::Added);
}

const IBlockConfig* BlockExplodeSystem::BlockConfig() const {
    ConfigContext& config = _contexts.config;
    return config.hasBlockConfig() ? config.blockConfig().value : nullptr;
}

const ILevelConfig* BlockExplodeSystem::LevelConfig() const {
    ConfigContext& config = _contexts.config;
    return config.hasLevelConfig() ? config.levelConfig().value : nullptr;
}

void BlockExplodeSystem::Execute(std::vector<GameEntity*>& entities) {
    // Cleared before new explosions are planned, so the combo update sees only what went off since
    // this placement.
    hasExplode = false;
    for (GameEntity* entity : entities) {
        ProcessLastPlacedBlocks(entity);
        TriggerExplosionAndCheckFail(entity);
    }
    // Removed after the loop, because the explosion planning reads the positions by reference from
    // this component.
    RemoveLastPlacedBlockPosition();
}

void BlockExplodeSystem::ProcessLastPlacedBlocks(GameEntity* entity) {
    // Cleared ahead of the guard, so an entity without positions cannot explode cubes collected
    // for an earlier one.
    _explodeBlocks.clear();
    _tempExplodeBlocks.clear();
    if (!entity->hasLastPlacedBlockPosition()) return;
    for (const Int2& position : entity->lastPlacedBlockPosition().Value) {
        GameEntity* cube = ContextExtension::GetBlockInTileWithTilePosition(_contexts, position);
        if (ShouldProcessBlock(cube)) AdjustExplodeBlocks(cube);
    }
}

bool BlockExplodeSystem::ShouldProcessBlock(const GameEntity* block) const {
    // Black cubes and cells without a cube start no scan of their own.
    return block && block->hasBlockColor() && !Extentions::IsBlack(block->blockColor().Value);
}

void BlockExplodeSystem::AdjustExplodeBlocks(GameEntity* lastPlacedBlock) {
    _tempExplodeBlocks.clear();
    _lineStart = lastPlacedBlock->tile().Position;
    // Row first, then column, both through _lineStart.
    CheckLine(false);
    CheckLine(true);
    AddTempBlockListToExplodeBlockList();
}

void BlockExplodeSystem::CheckLine(bool isVertical) {
    const ILevelConfig* level = LevelConfig();
    if (!level) return;
    const Int2 grid = level->GridSize();
    const int length = isVertical ? grid.y : grid.x;
    // Holds one entry per cell, null where no cube lies, so the index that ScanLine hands back
    // addresses the right cube.
    _line.clear();
    for (int i = 0; i < length; ++i) {
        const Int2 cell = isVertical ? Int2(_lineStart.x, i) : Int2(i, _lineStart.y);
        _line.push_back(ContextExtension::GetBlockInTileWithTilePosition(_contexts, cell));
    }
    ScanLine(
        length,
        [this](int i) {
            const GameEntity* cube = _line[std::size_t(i)];
            return cube ? LineCell::Of(true, cube->blockColor().Value, cube->isRainbow()) : LineCell{};
        },
        _run, [this](int i) { AddTempBlocks(_line[std::size_t(i)]); });
}

void BlockExplodeSystem::AddTempBlocks(GameEntity* cube) {
    AppendUnique(_tempExplodeBlocks, cube);
}

void BlockExplodeSystem::AddTempBlockListToExplodeBlockList() {
    for (GameEntity* cube : _tempExplodeBlocks)
        AppendUnique(_explodeBlocks, cube);
    _tempExplodeBlocks.clear();
}

void BlockExplodeSystem::TriggerExplosionAndCheckFail(GameEntity* entity) {
    // Stays zero when nothing explodes, and both checks are then scheduled without delay.
    _checkFailDelay = 0.0f;
    if (entity->hasLastPlacedBlockPosition()) ExplodeBlocks(entity->lastPlacedBlockPosition().Value);
    CheckCombo(_checkFailDelay);
    CheckFail(_checkFailDelay);
}

void BlockExplodeSystem::ExplodeBlocks(const std::vector<Int2>& mainPosition) {
    if (_explodeBlocks.empty()) return;
    // Each cell of distance adds 0.02 seconds: a cube three cells away goes off after 0.06.
    HandleMultipleBlockExplosion(0.02f, mainPosition);
}

void BlockExplodeSystem::HandleMultipleBlockExplosion(float delay, const std::vector<Int2>& mainPosition) {
    float maxDistance = 0.0f;
    Float3 sum(0.0f);
    _colorTally.clear();
    for (GameEntity* cube : _explodeBlocks) {
        const Int2 position = cube->tile().Position;
        const float d = Distance(position, FindClosestPosition(position, mainPosition));
        if (d > maxDistance) maxDistance = d;
        // Rainbow cubes explode and count towards position and size, but have no say in the
        // dominant colour.
        if (!cube->isRainbow()) {
            const BlockColor color = Extentions::ConvertVector3IntToBlockColor(cube->blockColor().Value);
            bool counted = false;
            for (auto& [c, n] : _colorTally) {
                if (c == color) {
                    ++n;
                    counted = true;
                    break;
                }
            }
            if (!counted) _colorTally.emplace_back(color, 1);
        }
        sum += cube->position().Value;
        CreateExplodeAction(cube, d * delay);
    }

    if (_colorTally.empty()) {
        lastExplodeBlockColor = BlockColor(engine::Random::Range(0, 6));
    } else {
        // The comparison is strict, so on a tie the colour met first wins: with two red and then
        // two blue cubes, red stays.
        auto best = _colorTally.front();
        for (const auto& entry : _colorTally)
            if (entry.second > best.second) best = entry;
        lastExplodeBlockColor = best.first;
    }
    // The average position of the exploding cubes. The division is sound because ExplodeBlocks
    // returns early on an empty list.
    comboToastMessagePosition = sum / float(_explodeBlocks.size());
    hasTwoCombo = _explodeBlocks.size() > 4;
    // The farthest cube goes off at maxDistance * delay, and the extra 0.2 seconds puts the checks
    // behind it. With a largest distance of 4 that is 0.08 + 0.2 = 0.28.
    _checkFailDelay = maxDistance * delay + 0.2f;
}

// A placed cube is its own closest position and so explodes without delay. Among equally near
// positions the earlier one is kept.
Int2 BlockExplodeSystem::FindClosestPosition(Int2 position, const std::vector<Int2>& mainPosition) {
    for (const Int2& p : mainPosition)
        if (p == position) return position;
    if (mainPosition.size() == 1) return mainPosition.front();
    if (mainPosition.empty()) return position;
    Int2 closest = mainPosition.front();
    float best = Distance(position, closest);
    for (const Int2& p : mainPosition) {
        const float d = Distance(position, p);
        if (d < best) {
            best = d;
            closest = p;
        }
    }
    return closest;
}

// Takes a released slot if there is one, then reclaims slots whose action can no longer run, and
// grows the vector last. The scan happens only when the free list is empty.
int BlockExplodeSystem::TakeExplosionSlot() {
    if (_freeExplosionSlots.empty()) {
        for (std::size_t i = 0; i < _pendingExplosions.size(); ++i) {
            PendingExplosion& slot = _pendingExplosions[i];
            // Entity objects are reused, so an enabled carrier may already be another entity; a
            // differing creation index reveals that.
            if (slot.cube &&
                (!slot.carrier->IsEnabled() || slot.carrier->CreationIndex() != slot.carrierCreation ||
                 !slot.carrier->hasDoAction())) {
                // Marks the slot as free, so a later scan does not put it on the list twice.
                slot.cube = nullptr;
                _freeExplosionSlots.push_back(int(i));
            }
        }
    }
    if (_freeExplosionSlots.empty()) {
        _pendingExplosions.emplace_back();
        return int(_pendingExplosions.size() - 1);
    }
    const int slot = _freeExplosionSlots.back();
    _freeExplosionSlots.pop_back();
    return slot;
}

void BlockExplodeSystem::CreateExplodeAction(GameEntity* explodeBlock, float delay) {
    // The slot is passed on as an index, because growing the vector can move its elements.
    const int slot = TakeExplosionSlot();
    GameEntity* carrier = _contexts.game.CreateEntity();
    _pendingExplosions[std::size_t(slot)] =
        PendingExplosion{explodeBlock, explodeBlock->CreationIndex(), carrier, carrier->CreationIndex()};
    carrier->AddDoAction(delay, [this, slot] {
        // Copied first, since the next lines release the slot and a new explosion may then
        // overwrite it. The release comes before the validity test, so a slot is returned even if
        // its cube is gone.
        const PendingExplosion pending = _pendingExplosions[std::size_t(slot)];
        _pendingExplosions[std::size_t(slot)].cube = nullptr;
        _freeExplosionSlots.push_back(slot);
        // A cube is exploded and scored once: a later placement may have collected it again, and a hammer or
        // a level reset may have taken it meanwhile (its entity object then serves someone else).
        GameEntity* cube = pending.cube;
        if (!cube || !cube->IsEnabled() || cube->CreationIndex() != pending.creation || cube->isDestroyed())
            return;
        ExplodeBlock(cube);
    });
}

// The effects and the score read the cube's position, tile and colour, so it is flagged destroyed
// last. That flag also stops any other pending action for the same cube.
void BlockExplodeSystem::ExplodeBlock(GameEntity* explodeBlock) {
    hasExplode = true;
    CreateExplosionParticle(explodeBlock);
    CheckWoodenTile(explodeBlock);
    Extentions::CreateSoundEntity(_contexts, explodeBlock->position().Value, "BlockExplodeSound");
    IncrementScore(explodeBlock);
    if (GameEntity* tile = ContextExtension::GetTileWithPosition(_contexts, explodeBlock->tile().Position))
        tile->isEmpty(true);
    explodeBlock->isDestroyed(true);
}

void BlockExplodeSystem::CreateExplosionParticle(GameEntity* explodeBlock) {
    const Float3 position = explodeBlock->position().Value;
    GameEntity* particle = nullptr;
    if (explodeBlock->isRainbow()) {
        particle = Extentions::CreateParticleEntity(_contexts, position, "ExplosionColorfulParticle");
    } else {
        particle = Extentions::CreateParticleEntity(_contexts, position, "ExplosionParticle");
        particle->ReplaceParticle(false, true,
                                  GetExplosionParticleColorIndex(explodeBlock->blockColor().Value),
                                  Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    particle->AddDelayedDestroy(1.5f);
}

// Only the signs matter: (1,0,0) and (2,0,0) both give 1, and (1,1,0) gives 4. No positive
// component, three of them, or any negative one gives 0.
int BlockExplodeSystem::GetExplosionParticleColorIndex(Int3 blockColor) {
    if (blockColor.x < 0 || blockColor.y < 0 || blockColor.z < 0) return 0;
    const bool x = blockColor.x > 0, y = blockColor.y > 0, z = blockColor.z > 0;
    if (x && !y && !z) return 1;
    if (!x && y && !z) return 2;
    if (!x && !y && z) return 3;
    if (x && y && !z) return 4;
    if (x && !y && z) return 5;
    if (!x && y && z) return 6;
    return 0;
}

void BlockExplodeSystem::CheckWoodenTile(GameEntity* cube) {
    // _neighbours is scratch storage that the call fills and returns.
    for (GameEntity* tile : Extentions::GetNeighbourTiles(_contexts, cube, _neighbours)) {
        if (!tile->isWooden()) continue;
        Extentions::CreateParticleEntity(_contexts, tile->position().Value, "WoodPieceParticle");
        tile->isWooden(false);
        // Wood that carries a cube (painted by the brush) is not free once broken.
        const bool occupied =
            ContextExtension::GetBlockInTileWithTilePosition(_contexts, tile->tile().Position) != nullptr;
        tile->isEmpty(!occupied);
    }
}

void BlockExplodeSystem::IncrementScore(GameEntity* cube) {
    // Leaves before SetScore, so a rainbow cube brings neither points, toast nor win check.
    if (cube->isRainbow()) return;
    // ComboUpdate is scheduled behind the ripple, so this counter does not yet include the
    // explosion being scored.
    const int combo = _contexts.game.hasComboCounter() ? _contexts.game.comboCounter().Value : 0;
    const int points = CubeScore(BlockConfig(), cube->blockColor().Value, combo);

    GameEntity* toast = _contexts.game.CreateEntity();
    toast->AddToastText("+" + std::to_string(points), Color(1.0f, 1.0f, 1.0f, 1.0f));
    toast->AddRotation(Float3(90.0f, 0.0f, 0.0f));
    toast->AddPosition(cube->position().Value + Float3(0.0f, 1.0f, 0.0f));
    toast->AddScale(Float3(1.0f));
    toast->AddDelayedDestroy(1.0f);
    toast->AddAsset("ToastText");

    const int score = _contexts.game.hasScore() ? _contexts.game.score().Value : 0;
    SetScore(SaturatingAdd(score, points));
}

// Doubling comes before the combo bonus. A colour score of 10 that qualifies for doubling gives
// 20, and at counter 4 ends at 25. Without a configuration the base is 0 and only the bonus
// remains.
int BlockExplodeSystem::CubeScore(const IBlockConfig* config, Int3 composition, int comboCounter) {
    int points = config ? config->GetColorScore(composition) : 0;
    if (Extentions::TwoOfTheSameColor(composition, false)) points = SaturatingMul(points, 2);
    if (comboCounter == 3) {
        points = SaturatingAdd(points, 3);
    } else if (comboCounter == 4) {
        points = SaturatingAdd(points, 5);
    } else if (comboCounter >= 5) {
        points = SaturatingAdd(points, 7);
    }
    return points;
}

// Writing the score and checking the win belong together: the check reads the stored value, so it
// must come second.
void BlockExplodeSystem::SetScore(int score) {
    _contexts.game.ReplaceScore(score);
    CheckWin();
}

void BlockExplodeSystem::RemoveLastPlacedBlockPosition() {
    // Guarded because the context may no longer hold the component by now.
    if (_contexts.game.hasLastPlacedBlockPosition()) _contexts.game.RemoveLastPlacedBlockPosition();
}
