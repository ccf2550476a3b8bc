#include "config/AssetLoader.hpp"

#include <fstream>
#include <regex>
#include <sstream>

#include "config/AssetReaders.hpp"

namespace {

namespace fs = std::filesystem;

// The parsed document of one file, kept with the name its messages use.
struct Document {
    std::string name;
    nlohmann::json json;
    AssetNode Root() const { return AssetNode(name, json, ""); }
};

// The parser quotes the bytes it stopped at; a message must not carry a file's raw control or non-ASCII
// bytes.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        out += c >= 0x20 && c < 0x7f ? std::string(1, char(c)) : fmt::format("\\x{:02x}", c);
    return out;
}

Document Parse(const fs::path& path, std::string name) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) throw AssetError(name, "", "expected this file to exist");
    const auto size = fs::file_size(path, error);
    if (error || size > AssetLoader::MaxFileBytes)
        throw AssetError(name, "",
                         fmt::format("expected a file of at most {} bytes", AssetLoader::MaxFileBytes));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw AssetError(name, "", "expected a readable file");

    Document document{std::move(name), {}};
    try {
        document.json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's text reads "... parse error at line L, column C: reason".
        static const std::regex where(R"(line (\d+), column (\d+): (.*))");
        std::smatch match;
        const std::string what = e.what();
        if (std::regex_search(what, match, where))
            throw AssetError(document.name, fmt::format("line {}, column {}", match[1].str(), match[2].str()),
                             "expected valid JSON (" + Printable(match[3].str()) + ")");
        throw AssetError(document.name, fmt::format("byte {}", e.byte), "expected valid JSON");
    }
    return document;
}

bool IsLevelName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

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

    const Document setDocument = Parse(folder / LevelSetFile, LevelSetFile);
    AssetObject set(setDocument.Root());
    if (auto note = set.Optional("note")) note->String();
    const AssetNode listNode = set.Required("levelConfigs");
    const AssetNode startNode = set.Required("randomStartLevel");
    set.Finish();
    const auto entries = listNode.Elements();
    if (entries.empty()) listNode.Fail("expected at least one level name");
    std::vector<ScriptableLevelConfig> levels;
    std::vector<std::string> levelFiles;
    for (const auto& entry : entries) {
        const std::string name = entry.Name();
        if (!IsLevelName(name))
            entry.Fail("expected a level name of letters, digits, '_' or '-' (the file levels/<name>.json)");
        const std::string file = std::string(LevelFolder) + "/" + name + ".json";
        if (!fs::is_regular_file(folder / file, error)) entry.Fail("expected " + file + " to exist");
        levels.push_back(ReadLevelConfig(Parse(folder / file, file).Root()));
        levelFiles.push_back(file);
    }
    const int levelCount = int(levels.size());
    bundle->levelSet.RandomStartLevel(startNode.Int(1, levelCount));
    bundle->levelSet.LevelConfigs(std::move(levels));

    bundle->tutorialConfig = ReadTutorialConfig(Parse(folder / TutorialFile, TutorialFile).Root(),
                                                bundle->levelSet, levelFiles, bundle->boosterConfig);
    return bundle;
}

ScriptableLevelConfig AssetLoader::LoadLevel(const fs::path& file) {
    return ReadLevelConfig(Parse(file, file.string()).Root());
}
