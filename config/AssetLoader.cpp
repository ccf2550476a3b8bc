/*
 * Reads an asset folder into one ConfigBundle, or a single level file on its own. Each file goes
 * through Parse, which checks that it exists and is not too large, then through ParseAssetText,
 * and its root node is handed to the reader for that kind of file. The level set names the level
 * files, so it is read before them, and the tutorial comes last because it is checked against the
 * loaded levels and boosters. A fault throws, so the caller never receives a half-filled bundle.
 */
#include "config/AssetLoader.hpp"

#include <fstream>
#include <sstream>

#include "config/AssetReaders.hpp"
#include "core/JsonText.hpp"

namespace {

namespace fs = std::filesystem;

// The parsed document of one file, kept with the name its messages use.
struct Document {
    std::string name;
    nlohmann::json json;
    // The node points into this document, so it may be used only while the document lives. A
    // temporary passed as Parse(...).Root() lasts until the reader call it appears in has
    // returned.
    AssetNode Root() const { return AssetNode(name, json, ""); }
};

Document Parse(const fs::path& path, std::string name) {
    std::error_code error;
    // With an error code this returns false instead of throwing, so a missing path and a directory
    // both end in this message.
    if (!fs::is_regular_file(path, error)) throw AssetError(name, "", "expected this file to exist");
    const auto size = fs::file_size(path, error);
    if (error || size > AssetLoader::MaxFileBytes)
        throw AssetError(name, "",
                         fmt::format("expected a file of at most {} bytes", AssetLoader::MaxFileBytes));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened, which leaves the stream failed without reaching its
    // end. An empty file passes here and is refused by the JSON parser.
    if (!in && !in.eof()) throw AssetError(name, "", "expected a readable file");

    return Document{name, ParseAssetText(name, text.str())};
}

bool IsLevelName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // Neither '/' nor '.' is accepted, so a name cannot point to another folder or bring its own
    // extension. The cast is needed because isalnum is undefined for negative char values, which
    // bytes outside ASCII can be.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

nlohmann::json ParseAssetText(const std::string& name, const std::string& source) {
    // Depth is measured on the raw text, before any JSON tree is built from it.
    if (const auto at = json_text::TooDeepAt(source)) {
        const auto p = json_text::PositionOf(source, *at);
        throw AssetError(
            name, fmt::format("line {}, column {}", p.line, p.column),
            fmt::format("expected at most {} levels of nested lists and objects", json_text::MaxDepth));
    }
    // parse_error derives from the library's general exception, so its handler must stay first or
    // the line and column would be lost. A byte of 0 is kept as 0, since subtracting 1 would wrap
    // around.
    try {
        return nlohmann::json::parse(source);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte the parser stopped at is 1-based.
        const auto p = json_text::PositionOf(source, e.byte == 0 ? 0 : e.byte - 1);
        throw AssetError(name, fmt::format("line {}, column {}", p.line, p.column),
                         "expected valid JSON (" + json_text::Reason(e.what()) + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range ("1e400") is refused by the parser, not by our field checks.
        throw AssetError(name, "",
                         "expected valid JSON with numbers in range (" + json_text::Reason(e.what()) + ")");
    }
}

// The returned nodes point into the document behind root, which must outlive the result. Entry i
// of files and entry i of nodes describe the same level.
LevelSetEntries ReadLevelSetEntries(const AssetNode& root) {
    AssetObject set(root);
    if (auto note = set.Optional("note")) note->String();
    const AssetNode listNode = set.Required("levelConfigs");
    const AssetNode startNode = set.Required("randomStartLevel");
    set.Finish();
    const auto entries = listNode.Elements();
    if (entries.empty()) listNode.Fail("expected at least one level name");
    LevelSetEntries result;
    for (const auto& entry : entries) {
        const std::string name = entry.Name();
        if (!IsLevelName(name))
            entry.Fail("expected a level name of letters, digits, '_' or '-' (the file levels/<name>.json)");
        // The name "intro" becomes "levels/intro.json", relative to the asset folder.
        result.files.push_back(std::string(AssetLoader::LevelFolder) + "/" + name + ".json");
        result.nodes.push_back(entry);
    }
    // Counts from 1: with five levels, 1 to 5 are accepted. The check for an empty list above
    // ensures that this range holds at least one number.
    result.randomStartLevel = startNode.Int(1, int(entries.size()));
    return result;
}

std::unique_ptr<ConfigBundle> AssetLoader::Load(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw AssetError(folder.string(), "", "expected a folder of game assets");
    auto bundle = std::make_unique<ConfigBundle>();

    bundle->blockConfig = ReadBlockConfig(Parse(folder / BlockFile, BlockFile).Root());
    bundle->tileConfig = ReadTileConfig(Parse(folder / TileFile, TileFile).Root());
    bundle->particleConfig = ReadParticleConfig(Parse(folder / ParticleFile, ParticleFile).Root());
    bundle->boosterConfig = ReadBoosterConfig(Parse(folder / BoosterFile, BoosterFile).Root());
    bundle->gameConfig = ReadGameConfig(Parse(folder / GameFile, GameFile).Root());

    // Kept in a local variable because the nodes in set point into it and are still needed in the
    // loop below.
    const Document setDocument = Parse(folder / LevelSetFile, LevelSetFile);
    const LevelSetEntries set = ReadLevelSetEntries(setDocument.Root());
    std::vector<ScriptableLevelConfig> levels;
    for (std::size_t i = 0; i < set.files.size(); ++i) {
        const std::string& file = set.files[i];
        // Parse would also refuse a missing file, but under that file's own name. Failing on the
        // node instead points to the entry in level_set.json, such as levelConfigs[2]. A level
        // listed twice is loaded twice and keeps both places.
        if (!fs::is_regular_file(folder / file, error)) set.nodes[i].Fail("expected " + file + " to exist");
        levels.push_back(ReadLevelConfig(Parse(folder / file, file).Root()));
    }
    bundle->levelSet.RandomStartLevel(set.randomStartLevel);
    bundle->levelSet.LevelConfigs(std::move(levels));

    // Must follow the filling of levelSet and boosterConfig, which are passed in for the checks.
    // The order of set.files matches the order of the levels.
    bundle->tutorialConfig = ReadTutorialConfig(Parse(folder / TutorialFile, TutorialFile).Root(),
                                                bundle->levelSet, set.files, bundle->boosterConfig);
    return bundle;
}

ScriptableLevelConfig AssetLoader::LoadLevel(const fs::path& file) {
    return ReadLevelConfig(Parse(file, file.string()).Root());
}
