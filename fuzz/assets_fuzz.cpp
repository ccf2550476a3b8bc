// Any bytes as any asset file: the loader either accepts them or throws one AssetError, never anything else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "config/AssetLoader.hpp"
#include "config/AssetReaders.hpp"

namespace {

// Tutorial steps are checked against the levels they run on: those of the shipped set.
const ConfigBundle& Shipped() {
    static const std::unique_ptr<ConfigBundle> bundle = AssetLoader::Load(HB_FUZZ_ASSETS);
    return *bundle;
}

}  // namespace

// The first byte picks the file kind, the rest is its text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const names[] = {"block.json", "tile.json",      "particle.json", "booster.json",
                                        "game.json",  "level_set.json", "levels/a.json", "tutorial.json"};
    const std::size_t kind = data[0] % std::size(names);
    const std::string name = names[kind];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const ConfigBundle& shipped = Shipped();
    try {
        const nlohmann::json json = ParseAssetText(name, text);
        const AssetNode root(name, json, "");
        switch (kind) {
            case 0:
                ReadBlockConfig(root);
                break;
            case 1:
                ReadTileConfig(root);
                break;
            case 2:
                ReadParticleConfig(root);
                break;
            case 3:
                ReadBoosterConfig(root);
                break;
            case 4:
                ReadGameConfig(root);
                break;
            case 5:
                ReadLevelSetEntries(root);
                break;
            case 6:
                ReadLevelConfig(root);
                break;
            default: {
                std::vector<std::string> files;
                for (std::size_t i = 0; i < shipped.levelSet.LevelConfigs().size(); ++i)
                    files.push_back("levels/" + std::to_string(i + 1) + ".json");
                ReadTutorialConfig(root, shipped.levelSet, files, shipped.boosterConfig);
                break;
            }
        }
    } catch (const AssetError&) {
    }
    return 0;
}
