/*
 * Turns the root nodes of the game, block, tile, particle and booster files into their config
 * objects. Each reader wraps the root in an AssetObject, asks for every field it knows and calls
 * Finish, so a misspelled field is refused instead of being ignored. An optional field that is
 * absent leaves the config object's own default in place. Rules that span several fields or a
 * whole list are checked once the single values have been read. The readers share no state and can
 * run in any order.
 */
#include "config/AssetReaders.hpp"

#include <set>

namespace {

void ReadNote(AssetObject& object) {
    // The text is checked and then dropped. Asking for the key is what makes Finish accept it, so
    // a file may carry a remark for its editors.
    if (auto note = object.Optional("note")) note->String();
}

int ReadLayerMask(AssetObject& object, const char* key) {
    const AssetNode node = object.Required(key);
    // The full int range is allowed, so a mask that uses the top bit has to be written as a
    // negative number: -1 sets all 32 bits, while 2147483648 is refused as too large.
    const int mask = node.Int();
    if (mask == 0) node.Fail("expected a layer mask with at least one layer bit set");
    return mask;
}

}  // namespace

ScriptableGameConfig ReadGameConfig(const AssetNode& root) {
    AssetObject object(root);
    ScriptableGameConfig game;
    ReadNote(object);
    // Setters run only for fields that are present, and a field that is present still has to pass
    // its range.
    if (auto v = object.Optional("cameraSpeed")) game.CameraSpeed(v->Float(0, MaxCameraSpeed));
    if (auto v = object.Optional("activeTextColor")) game.ActiveTextColor(v->Rgba());
    if (auto v = object.Optional("inactiveTextColor")) game.InactiveTextColor(v->Rgba());
    if (auto v = object.Optional("positiveTextColor")) game.PositiveTextColor(v->Rgba());
    if (auto v = object.Optional("negativeTextColor")) game.NegativeTextColor(v->Rgba());
    {
        // Upgrade buttons pick their sprite by button type, so all four must be there.
        const AssetNode node = object.Required("incrementalButtonSprites");
        std::vector<std::string> sprites;
        for (const auto& element : node.Elements())
            sprites.push_back(element.Name());
        // Counted after all names are read, so an empty or non-text name is reported before a
        // wrong count.
        if (sprites.size() != 4)
            node.Fail("expected 4 sprite names, one per upgrade button: Range, Damage, FireRate, Income");
        game.IncrementalButtonSprites(std::move(sprites));
    }
    if (auto v = object.Optional("fingerOffset")) game.FingerOffset(v->Point3(MaxWorldCoordinate));
    if (auto v = object.Optional("mouseOffset")) game.MouseOffset(v->Point3(MaxWorldCoordinate));
    game.GroundLayerMask(ReadLayerMask(object, "groundLayerMask"));
    game.BlockLayerMask(ReadLayerMask(object, "blockLayerMask"));
    game.TileLayerMask(ReadLayerMask(object, "tileLayerMask"));
    // The nodes of both limits, and of both scales below, are kept so that the comparisons after
    // Finish can name the field at fault.
    auto topRight = object.Optional("topRightLimit");
    auto bottomLeft = object.Optional("bottomLeftLimit");
    if (topRight) game.TopRightLimit(topRight->Point2(MaxWorldCoordinate));
    if (bottomLeft) game.BottomLeftLimit(bottomLeft->Point2(MaxWorldCoordinate));
    auto minimum = object.Optional("minimumTileScale");
    auto maximum = object.Optional("maximumTileScale");
    if (minimum) game.MinimumTileScale(minimum->Float(MinTileScale, MaxTileScale));
    if (maximum) game.MaximumTileScale(maximum->Float(MinTileScale, MaxTileScale));
    if (auto v = object.Optional("tileSpacing")) game.TileSpacing(v->Float(0, 10));
    game.MainBlockGenerationAreaPosition(
        object.Required("mainBlockGenerationAreaPosition").Point3(MaxWorldCoordinate));
    game.SecondBlockGenerationAreaPosition(
        object.Required("secondBlockGenerationAreaPosition").Point3(MaxWorldCoordinate));
    object.Finish();

    // Values are taken back from the config, not from the nodes, so a file that sets only one
    // corner is compared with the default of the other.
    const Float2 tr = game.TopRightLimit(), bl = game.BottomLeftLimit();
    // Both comparisons are strict: corners [5, 5] and [5, -5] fail because the area would have no
    // width. The blame goes to bottomLeftLimit if the file has it, otherwise to topRightLimit. The
    // defaults must satisfy this rule themselves, because with neither field present there is no
    // node to dereference.
    if (!(tr.x > bl.x && tr.y > bl.y))
        (bottomLeft ? *bottomLeft : *topRight)
            .Fail(fmt::format(
                "expected bottomLeftLimit [{}, {}] to lie below and left of topRightLimit [{}, {}]", bl.x,
                bl.y, tr.x, tr.y));
    // Equal scales are accepted, which fixes the tile size to one value. As with the corners, the
    // default scales must be in order, since one of the two nodes has to exist for the message.
    if (game.MaximumTileScale() < game.MinimumTileScale())
        (maximum ? *maximum : *minimum)
            .Fail(fmt::format("expected maximumTileScale {} to be at least minimumTileScale {}",
                              game.MaximumTileScale(), game.MinimumTileScale()));
    return game;
}

ScriptableBlockConfig ReadBlockConfig(const AssetNode& root) {
    AssetObject object(root);
    ScriptableBlockConfig block;
    ReadNote(object);
    block.RainbowMaterial(object.Required("rainbowMaterial").Name());
    block.BlackMaterial(object.Required("blackMaterial").Name());
    block.PinkMaterial(object.Required("pinkMaterial").Name());
    block.YellowMaterial(object.Required("yellowMaterial").Name());
    block.BlueMaterial(object.Required("blueMaterial").Name());
    block.RedMaterial(object.Required("redMaterial").Name());
    block.PurpleMaterial(object.Required("purpleMaterial").Name());
    block.GreenMaterial(object.Required("greenMaterial").Name());
    // A score of 0 is accepted and a negative one is not; a colour without a score field keeps its
    // default.
    if (auto v = object.Optional("pinkScore")) block.PinkScore(v->Int(0, MaxCubeScore));
    if (auto v = object.Optional("yellowScore")) block.YellowScore(v->Int(0, MaxCubeScore));
    if (auto v = object.Optional("blueScore")) block.BlueScore(v->Int(0, MaxCubeScore));
    if (auto v = object.Optional("redScore")) block.RedScore(v->Int(0, MaxCubeScore));
    if (auto v = object.Optional("purpleScore")) block.PurpleScore(v->Int(0, MaxCubeScore));
    if (auto v = object.Optional("greenScore")) block.GreenScore(v->Int(0, MaxCubeScore));
    // Unlike the scores this has no fallback, and the lower bound keeps the time above zero.
    block.ComboTime(object.Required("comboTime").Float(0.01f, MaxComboSeconds));
    if (auto v = object.Optional("canChangeColorLevel2")) block.CanChangeColorLevel2(v->Bool());

    {
        // A combo past the table's length shows its last message, so the table may not be empty.
        const AssetNode node = object.Required("comboMessageTextsInfos");
        std::vector<ComboMessageTextsInfo> messages;
        std::set<int> counts;
        for (const auto& element : node.Elements()) {
            // Each list entry gets its own AssetObject and its own Finish, so unknown fields are
            // caught inside entries too, with a path such as comboMessageTextsInfos[2].
            AssetObject o(element);
            ComboMessageTextsInfo info;
            const AssetNode count = o.Required("count");
            info.Count = count.Int(1, MaxComboCount);
            info.Text = o.Required("text").String();
            o.Finish();
            // insert reports false when the count is already in the set. Counts 2, 3, 2 fail at
            // the third entry, and the message points to its count field. Counts need not be in
            // rising order, and the messages keep the order of the file.
            if (!counts.insert(info.Count).second)
                count.Fail(fmt::format("expected a count no earlier message uses; {} is taken", info.Count));
            messages.push_back(std::move(info));
        }
        if (messages.empty()) node.Fail("expected at least one combo message");
        block.ComboMessageTextsInfos(std::move(messages));
    }
    {
        // Unmatched colours are redrawn among None, Pink, Yellow and Blue until one is listed.
        const AssetNode node = object.Required("comboColorInfos");
        std::vector<ComboColorInfo> colors;
        bool drawable = false;
        for (const auto& element : node.Elements()) {
            AssetObject o(element);
            ComboColorInfo info;
            info.BlockColor = o.Required("blockColor").Enum(BlockColorNames);
            info.ComboColor = o.Required("comboColor").Rgba();
            o.Finish();
            // Once true it stays true, so a single entry with one of these four colours is enough.
            // With none of them the redraw described above could never reach a listed colour and
            // would not end. Repeated colours are not refused here, unlike repeated counts.
            drawable |= info.BlockColor == BlockColor::None || info.BlockColor == BlockColor::Pink ||
                        info.BlockColor == BlockColor::Yellow || info.BlockColor == BlockColor::Blue;
            colors.push_back(info);
        }
        if (!drawable)
            node.Fail("expected a list with an entry for at least one of None, Pink, Yellow, Blue");
        block.ComboColorInfos(std::move(colors));
    }
    object.Finish();
    return block;
}

ScriptableTileConfig ReadTileConfig(const AssetNode& root) {
    AssetObject object(root);
    ScriptableTileConfig tile;
    ReadNote(object);
    // All three materials are required, so there is no default to fall back on, and an empty name
    // is refused.
    tile.LockedMaterial(object.Required("lockedMaterial").Name());
    tile.UnlockedMaterial(object.Required("unlockedMaterial").Name());
    tile.WoodMaterial(object.Required("woodMaterial").Name());
    object.Finish();
    return tile;
}

ScriptableParticleConfig ReadParticleConfig(const AssetNode& root) {
    AssetObject object(root);
    ReadNote(object);
    // The inner object keeps its own list of known keys, so it needs its own Finish besides the
    // outer one. It copies the temporary node from Required, and that copy points at the
    // document's JSON, so it stays valid after this line. Faults inside read like
    // "explodeParticleMaterials.redMaterial".
    AssetObject m(object.Required("explodeParticleMaterials"));
    ExplodeParticleMaterials materials;
    materials.DeadMaterial = m.Required("deadMaterial").Name();
    materials.PinkMaterial = m.Required("pinkMaterial").Name();
    materials.YellowMaterial = m.Required("yellowMaterial").Name();
    materials.BlueMaterial = m.Required("blueMaterial").Name();
    materials.RedMaterial = m.Required("redMaterial").Name();
    materials.PurpleMaterial = m.Required("purpleMaterial").Name();
    materials.GreenMaterial = m.Required("greenMaterial").Name();
    m.Finish();
    object.Finish();
    ScriptableParticleConfig particle;
    particle.ExplodeParticleMaterials(std::move(materials));
    return particle;
}

// Every field is optional, so an empty object {} is a valid file and yields the defaults. Opening
// levels start at 1, while a price may be 0.
ScriptableBoosterConfig ReadBoosterConfig(const AssetNode& root) {
    AssetObject object(root);
    ScriptableBoosterConfig booster;
    ReadNote(object);
    if (auto v = object.Optional("hammerOpeningLevel"))
        booster.HammerOpeningLevel(v->Int(1, MaxOpeningLevel));
    if (auto v = object.Optional("hammerPrice")) booster.HammerPrice(v->Int(0, MaxPrice));
    if (auto v = object.Optional("colorfulOpeningLevel"))
        booster.ColorfulOpeningLevel(v->Int(1, MaxOpeningLevel));
    if (auto v = object.Optional("colorfulPrice")) booster.ColorfulPrice(v->Int(0, MaxPrice));
    object.Finish();
    return booster;
}
