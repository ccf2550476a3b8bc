/*
 * Turns the JSON tree of a level asset into a level object, rejecting bad input at the node that
 * caused it. ReadLevelConfig drives the work: it reads the target score and grid size first
 * because each tile is checked against both, then the tiles, then the optional sections. Each
 * object reader takes its keys, calls Finish, and then tests rules that span several keys. The
 * code relies on Fail, and on Required for an absent key, not returning, since the lines after
 * them use the value unconditionally.
 */
#include <unordered_map>

#include "config/AssetReaders.hpp"

namespace {

// The text is read as a string and dropped, so a note does not reach the level.
void ReadNote(AssetObject& object) {
    if (auto note = object.Optional("note")) note->String();
}

// A pre-placed cube: [pink, yellow, blue] unit counts, or the name of one of the seven colours.
Int3 ReadComposition(const AssetNode& node) {
    // One message serves each failure below, so the author sees both accepted forms whichever one
    // was attempted.
    const char* expected =
        "expected [pink, yellow, blue] unit counts from 0 to 9 with at least one above 0, "
        "or a colour name such as \"Red\"";
    if (node.Json().is_string()) {
        // The colour table also contains "None", which would describe a cube without colour, so it
        // is refused along with unknown names.
        const auto color = EnumFromName(BlockColorNames, node.Json().get_ref<const std::string&>());
        if (!color || *color == BlockColor::None) node.Fail(expected);
        return UnitComposition(*color);
    }
    const auto& json = node.Json();
    if (!json.is_array() || json.size() != 3) node.Fail(expected);
    Int3 units;
    for (int i = 0; i < 3; ++i) {
        // The type test comes first because converting a non-number would throw the JSON library's
        // own error instead of this message. The range is tested as long long because narrowing
        // first could let 4294967297 pass as 1. A value such as 3.0 is not an integer here and
        // fails.
        if (!json[i].is_number_integer() || json[i].get<long long>() < 0 || json[i].get<long long>() > 9)
            node.Fail(expected);
        units[i] = json[i].get<int>();
    }
    // Three zeros pass the per-element test, yet describe no colour, so they need a check of their
    // own.
    if (units == Int3{0, 0, 0}) node.Fail(expected);
    return units;
}

Tile ReadTile(const AssetNode& node, Int2 grid, int targetScore) {
    AssetObject object(node);
    Tile tile;
    const AssetNode position = object.Required("position");
    tile.Position = position.Cell();
    // Cells count from 0, so a 5×7 grid accepts x from 0 to 4 and y from 0 to 6.
    if (tile.Position.x < 0 || tile.Position.y < 0 || tile.Position.x >= grid.x || tile.Position.y >= grid.y)
        position.Fail(fmt::format("expected [x, y] inside the {}×{} grid (x from 0 to {}, y from 0 to {})",
                                  grid.x, grid.y, grid.x - 1, grid.y - 1));
    // A key that is left out keeps the default from Tile.
    if (auto v = object.Optional("isWooden")) tile.IsWooden = v->Bool();
    if (auto v = object.Optional("isTarget")) tile.IsTarget = v->Bool();
    if (auto v = object.Optional("isRainbow")) tile.IsRainbow = v->Bool();
    if (auto v = object.Optional("hasBlock")) tile.HasBlock = v->Bool();
    // Kept beyond the assignment so that the check after Finish can tell an omitted colour from a
    // given one.
    auto blockColor = object.Optional("blockColor");
    if (blockColor) tile.BlockColor = ReadComposition(*blockColor);
    if (auto v = object.Optional("targetType")) tile.TargetType = v->Enum(TargetTypeNames);
    auto targetValue = object.Optional("targetValue");
    // This range is deliberately wide: the tighter limits depend on targetType and apply to target
    // tiles alone, so they are tested further down.
    if (targetValue) tile.TargetValue = targetValue->Int(-MaxPrice, MaxPrice);
    object.Finish();

    // One cell holds one thing: a cube on wood or on a lock would be left behind when they open.
    if (tile.IsWooden && tile.IsTarget) node.Fail("expected isWooden or isTarget, not both");
    // IsWooden and IsTarget are already known to exclude each other here, so this covers both
    // kinds of closed tile in one test.
    if ((tile.IsWooden || tile.IsTarget) && (tile.HasBlock || tile.IsRainbow))
        node.Fail("expected no starting cube (hasBlock, isRainbow) on a wooden or locked tile");
    if (tile.HasBlock && tile.IsRainbow)
        node.Fail("expected hasBlock or isRainbow, not both: a rainbow cube carries no colour");
    // Asking again for the absent key raises the ordinary missing-key error. A tile without
    // hasBlock may still carry a blockColor, which is validated and stored.
    if (tile.HasBlock && !blockColor) object.Required("blockColor");
    if (tile.IsTarget) {
        if (!targetValue) object.Required("targetValue");
        // With a level targetScore of 100, a score lock may ask for 1 to 99; 100 itself fails.
        if (tile.TargetType == TargetType::Score && (tile.TargetValue < 1 || tile.TargetValue >= targetScore))
            targetValue->Fail(
                fmt::format("expected a whole number from 1 to {}: a score lock opens before the "
                            "level's targetScore of {}",
                            targetScore - 1, targetScore));
        // The upper limit for coins was already enforced when the number was read.
        if (tile.TargetType == TargetType::Money && tile.TargetValue < 1)
            targetValue->Fail("expected a whole number of at least 1 (coins)");
    }
    return tile;
}

// Accepts a short [time, value] pair or an object. The pair leaves both tangents at the Keyframe
// defaults, so a key that needs its own tangents has to use the object form.
engine::Keyframe ReadKey(const AssetNode& node) {
    engine::Keyframe key;
    if (node.Json().is_array()) {
        const Float2 tv = node.Point2(MaxCurveNumber);
        key.time = tv.x;
        key.value = tv.y;
        return key;
    }
    if (!node.Json().is_object()) node.Fail("expected a key {\"time\": t, \"value\": v} or [time, value]");
    AssetObject object(node);
    key.time = object.Required("time").Float(-MaxCurveNumber, MaxCurveNumber);
    key.value = object.Required("value").Float(-MaxCurveNumber, MaxCurveNumber);
    if (auto v = object.Optional("inTangent")) key.inTangent = v->Float(-MaxCurveNumber, MaxCurveNumber);
    if (auto v = object.Optional("outTangent")) key.outTangent = v->Float(-MaxCurveNumber, MaxCurveNumber);
    object.Finish();
    return key;
}

// Key times must rise strictly, so keys at 0, 0.5 and 0.5 fail on the third. An empty list passes
// and gives a curve without keys.
engine::AnimationCurve ReadCurve(const AssetNode& node) {
    std::vector<engine::Keyframe> keys;
    for (const auto& element : node.Elements()) {
        keys.push_back(ReadKey(element));
        // The new key is already in the vector, so the previous one sits at size minus 2; the size
        // test spares the first key.
        if (keys.size() > 1 && !(keys.back().time > keys[keys.size() - 2].time))
            element.Fail(
                fmt::format("expected a time after the previous key's {}", keys[keys.size() - 2].time));
    }
    return engine::AnimationCurve(std::move(keys));
}

BlockSettings ReadBlockSettings(const AssetNode& node) {
    AssetObject object(node);
    BlockSettings block;
    // BlockSettings itself starts as BlockType::None; a block that omits blockType is meant to be
    // a single cube.
    block.BlockType = BlockType::Single;
    if (auto v = object.Optional("isRainbow")) block.IsRainbow = v->Bool();
    if (auto v = object.Optional("blockType")) block.BlockType = v->Enum(BlockTypeNames);
    // Both shape keys are accepted whatever blockType says, so an orientation may be stored for a
    // block that does not use it.
    if (auto v = object.Optional("doubleBlockType")) block.DoubleBlockType = v->Enum(DoubleBlockTypeNames);
    if (auto v = object.Optional("tripleBlockType")) block.TripleBlockType = v->Enum(TripleBlockTypeNames);
    auto color = object.Optional("blockColor");
    if (color) {
        block.BlockColor = color->Enum(BlockColorNames);
        if (block.BlockColor == BlockColor::None) color->Fail("expected a colour other than \"None\"");
    }
    object.Finish();
    // A rainbow block may omit its colour; for any other block this raises the missing-key error.
    if (!color && !block.IsRainbow) object.Required("blockColor");
    return block;
}

// Combines a list of names into one value by OR-ing their numbers, so order and repeats make no
// difference. An empty list gives zero, which is left to the caller to judge.
template <class E, std::size_t N>
E ReadFlags(const AssetNode& node, const std::array<EnumName<E>, N>& names, E none) {
    int flags = 0;
    for (const auto& element : node.Elements()) {
        const E value = element.Enum(names);
        // Naming "None" beside real choices would be contradictory, so it is refused rather than
        // merged in.
        if (value == none)
            element.Fail("expected one of " + AssetNode::Choices(names) + " other than \"None\"");
        flags |= int(value);
    }
    return E(flags);
}

}  // namespace

ScriptableLevelConfig ReadLevelConfig(const AssetNode& root) {
    AssetObject object(root);
    ScriptableLevelConfig level;
    ReadNote(object);
    level.TargetScore(object.Required("targetScore").Int(1, MaxTargetScore));

    const AssetNode gridNode = object.Required("gridSize");
    const Int2 grid = gridNode.Cell();
    if (grid.x < 1 || grid.y < 1 || grid.x > MaxGridSide || grid.y > MaxGridSide)
        gridNode.Fail(fmt::format("expected [columns, rows], each a whole number from 1 to {}", MaxGridSide));
    level.GridSize(grid);

    const AssetNode tilesNode = object.Required("tiles");
    std::vector<Tile> tiles;
    // Maps each occupied cell to the index of the tile that took it.
    std::unordered_map<Int2, std::size_t, Int2Hash> seen;
    const auto tileNodes = tilesNode.Elements();
    if (tileNodes.empty()) tilesNode.Fail("expected at least one tile");
    for (std::size_t i = 0; i < tileNodes.size(); ++i) {
        tiles.push_back(ReadTile(tileNodes[i], grid, level.TargetScore()));
        // emplace leaves an existing entry alone, so it->second is the first tile's index. If
        // tiles[0] and tiles[3] both sit at [2, 1], the error is placed on tiles[3] and names
        // tiles[0].
        const auto [it, added] = seen.emplace(tiles.back().Position, i);
        if (!added)
            tileNodes[i]
                .Child("position")
                .Fail(fmt::format("expected a cell no other tile uses; tiles[{}] is already "
                                  "at [{}, {}]",
                                  it->second, tiles.back().Position.x, tiles.back().Position.y));
    }
    level.Tiles(std::move(tiles));

    if (auto node = object.Optional("obstacles")) {
        std::vector<Obstacles> obstacles;
        for (const auto& element : node->Elements()) {
            AssetObject o(element);
            Obstacles obstacle;
            // Obstacles use world coordinates, so they are limited by magnitude and not compared
            // with the grid or with each other.
            obstacle.Position = o.Required("position").Point3(MaxWorldCoordinate);
            if (auto t = o.Optional("type")) obstacle.Type = t->Enum(ObstacleTypeNames);
            o.Finish();
            obstacles.push_back(obstacle);
        }
        level.ObstacleList(std::move(obstacles));
    }
    if (auto node = object.Optional("levelDifficultyCurve")) level.LevelDifficultyCurve(ReadCurve(*node));
    if (auto node = object.Optional("levelBlocks")) {
        // The asset's order is kept, as these blocks are scripted in sequence.
        std::vector<BlockSettings> blocks;
        for (const auto& element : node->Elements())
            blocks.push_back(ReadBlockSettings(element));
        level.LevelBlocks(std::move(blocks));
    }

    // These four nodes are fetched before Finish and kept, because the checks after it need to
    // know which keys were present and where to place an error.
    auto useColors = object.Optional("useSelectedColors");
    auto colors = object.Optional("selectedColors");
    auto useTypes = object.Optional("useSelectedTypes");
    auto types = object.Optional("selectedTypes");
    if (useColors) level.UseSelectedColors(useColors->Bool());
    // The list is stored even when its switch is absent or false, so readers must test the switch
    // before using it.
    if (colors) level.SelectedColors(ReadFlags(*colors, BlockColorNames, BlockColor::None));
    if (useTypes) level.UseSelectedBlockTypes(useTypes->Bool());
    if (types) level.SelectedTypes(ReadFlags(*types, BlockTypeNames, BlockType::None));
    object.Finish();
    // A switch turned on needs a non-empty selection. If the list is present but empty, the error
    // lands on the list; if it is absent, Required reports the missing key and the Fail call is
    // not reached.
    if (level.UseSelectedColors() && level.SelectedColors() == BlockColor::None)
        (colors ? *colors : object.Required("selectedColors"))
            .Fail("expected at least one colour, since useSelectedColors is true");
    if (level.UseSelectedBlockTypes() && level.SelectedTypes() == BlockType::None)
        (types ? *types : object.Required("selectedTypes"))
            .Fail("expected at least one shape, since useSelectedTypes is true");
    return level;
}
