/*
 * Answers colour and board questions mainly from which of a composition's three counts are
 * positive; the doubled test and the level also depend on the amounts. Entity and component
 * overloads check or unpack their input and hand over to the Int3 overloads, so a change there
 * reaches both. The neighbour lookups likewise all end in the version that fills a caller's
 * buffer.
 */
#include "systems/Extentions.hpp"

#include <glm/common.hpp>

#include "ecs/Contexts.hpp"

BlockColor Extentions::ConvertVector3IntToBlockColor(Int3 composition) {
    // (3,1,0) becomes (1,1,0) and reads as Red; a negative count becomes 0, so (1,-1,0) reads as
    // Pink.
    const Int3 c = glm::clamp(composition, Int3(0), Int3(1));
    if (c == Int3(1, 0, 0)) return BlockColor::Pink;
    if (c == Int3(0, 1, 0)) return BlockColor::Yellow;
    if (c == Int3(0, 0, 1)) return BlockColor::Blue;
    if (c == Int3(1, 1, 0)) return BlockColor::Red;
    if (c == Int3(1, 0, 1)) return BlockColor::Purple;
    if (c == Int3(0, 1, 1)) return BlockColor::Green;
    return BlockColor::Black;  // (1,1,1) and (0,0,0)
}

Int3 Extentions::ConvertBlockColorEnumToBlockColor(BlockColor color) {
    return UnitComposition(color);
}

Int3 Extentions::GetBlockColor(const BlockColorComponent* component) {
    if (!component) return {0, 0, 0};
    return GetBlockColor(component->Value);
}

Int3 Extentions::GetBlockColor(Int3 v) {
    // A negative count makes neither "present" nor "absent", so such compositions fall to the last row.
    const bool negative = v.x < 0 || v.y < 0 || v.z < 0;
    if (!negative) {
        // (2,0,3) reduces to (1,0,1), while (2,1,1) reduces to (1,1,1) and falls through to the
        // Pink result.
        const Int3 present(v.x > 0, v.y > 0, v.z > 0);
        if (present != Int3(1, 1, 1) && present != Int3(0, 0, 0)) return present;
    }
    return {1, 0, 0};
}

bool Extentions::IsMainColor(const GameEntity* entity) {
    return entity && entity->hasBlockColor() && IsMainColor(entity->blockColor().Value);
}

bool Extentions::IsMainColor(Int3 v) {
    if (v.x < 0 || v.y < 0 || v.z < 0) return false;
    // Counts the positive entries, not the units, so (3,0,0) is still a main colour.
    return (v.x > 0) + (v.y > 0) + (v.z > 0) == 1;
}

bool Extentions::IsSameColor(const BlockColorComponent& a, const BlockColorComponent& b) {
    return IsSameColor(a.Value, b.Value);
}

bool Extentions::IsSameColor(Int3 a, Int3 b) {
    if (IsBlack(b)) return false;
    if (a.x < 0 || a.y < 0 || a.z < 0 || b.x < 0 || b.y < 0 || b.z < 0) return false;
    const Int3 pa(a.x > 0, a.y > 0, a.z > 0);
    const Int3 pb(b.x > 0, b.y > 0, b.z > 0);
    const int positives = pa.x + pa.y + pa.z;
    // Amounts are ignored: (2,0,0) matches (1,0,0). The lower bound keeps two empty compositions
    // from matching each other.
    return pa == pb && positives >= 1 && positives <= 2;
}

bool Extentions::TwoOfTheSameColor(const GameEntity* entity) {
    if (!entity || !entity->hasBlockColor()) return false;
    return TwoOfTheSameColor(entity->blockColor().Value, entity->isRainbow());
}

bool Extentions::TwoOfTheSameColor(Int3 v, bool rainbow) {
    // A normal cube needs a count of at least 2; for a rainbow cube one unit is enough, so (1,0,0)
    // already counts as doubled.
    const int threshold = rainbow ? 0 : 1;
    return v.x > threshold || v.y > threshold || v.z > threshold;
}

bool Extentions::IsBlack(const BlockColorComponent& component) {
    return IsBlack(component.Value);
}

bool Extentions::IsBlack(Int3 v) {
    return v.x > 0 && v.y > 0 && v.z > 0;
}

int Extentions::GetBlockLevel(const BlockColorComponent& component) {
    // The level is the total number of units, so (2,1,0) is level 3.
    return component.Value.x + component.Value.y + component.Value.z;
}

std::vector<GameEntity*> Extentions::GetNeighbourTiles(const GameEntity* entity) {
    return GetNeighbourTiles(Contexts::sharedInstance(), entity);
}

std::vector<GameEntity*> Extentions::GetNeighbourTiles(Contexts& contexts, const GameEntity* entity) {
    std::vector<GameEntity*> tiles;
    GetNeighbourTiles(contexts, entity, tiles);
    return tiles;
}

std::vector<GameEntity*>& Extentions::GetNeighbourTiles(Contexts& contexts, const GameEntity* entity,
                                                        std::vector<GameEntity*>& buffer) {
    // Cleared before the checks, so an entity without a tile yields an empty list and not the
    // previous call's tiles.
    buffer.clear();
    if (!entity || !entity->hasTile()) return buffer;
    const Int2 p = entity->tile().Position;
    static constexpr Int2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Int2 d : directions)
        if (auto* tile = contexts.GetEntityWithTilePosition(p + d)) buffer.push_back(tile);
    return buffer;
}

bool Extentions::IsPlaceableTile(const GameEntity* entity, bool isMainColor) {
    if (!entity || !entity->hasTile() || entity->isLocked() || entity->isWooden() || entity->hasTarget())
        return false;
    if (!entity->hasBlockColor()) return true;
    // A doubled cube passes only if both it and the held colour are main. Unlike DropRule, this
    // knows only whether the held colour is main, not which one it is.
    if (TwoOfTheSameColor(entity) && (!IsMainColor(entity) || !isMainColor)) return false;
    return !IsBlack(entity->blockColor());
}

bool Extentions::IsSelectableBlock(const GameEntity* entity) {
    return entity && entity->hasBlockColor() && !entity->hasTile();
}

Float3 Extentions::GetBlockScale(const GameEntity* entity) {
    if (!entity) return Float3(1.0f);
    const bool main = entity->isMainBlock();
    // The factor depends on the number of further cubes: no group gives 1 or 0.8, one offset 0.7
    // or 0.5, and any other group, even an empty one, 0.65 or 0.4.
    float factor;
    if (!entity->hasBlockGroup())
        factor = main ? 1.0f : 0.8f;
    else if (entity->blockGroup().Positions.size() == 1)
        factor = main ? 0.7f : 0.5f;
    else
        factor = main ? 0.65f : 0.4f;
    return Float3(1.0f) * factor;
}

Float3 Extentions::GetBlockCenter(const GameEntity* entity) {
    if (!entity || !entity->hasBlockColor() || entity->hasTile() || !entity->hasBlockGroup() ||
        !entity->hasScale())
        return {0, 0, 0};
    Int2 sum{0, 0};
    for (const Int2 offset : entity->blockGroup().Positions)
        sum += offset;
    const Float3 scale = entity->scale().Value;
    // Grid y maps to world z. One further cube at (1,0) with scale 0.7 gives (0.35, 0, 0), halfway
    // between the two cubes.
    return {scale.x * float(sum.x) * 0.5f, 0.0f, scale.z * float(sum.y) * 0.5f};
}
