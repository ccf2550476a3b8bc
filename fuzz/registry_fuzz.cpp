// Any texts stored under the registry's text keys: reading them gives levels and queues in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/LevelSetConfig.hpp"
#include "config/Registry.hpp"
#include "engine/MemoryPreferenceStore.hpp"

// Byte 0: the number of levels (1..64) and the start of the cycle; then the upgrade levels' text, a
// newline, and the replay queue's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int levels = 1 + data[0] % 64;
    const int start = 1 + data[1] % levels;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto newline = text.find('\n');
    engine::MemoryPreferenceStore store;
    store.SetString(Registry::IncrementalButtonLevelKey, text.substr(0, newline));
    if (newline != std::string::npos) store.SetString(Registry::RandomLevelsKey, text.substr(newline + 1));

    ScriptableLevelSetConfig set;
    set.LevelConfigs(std::vector<ScriptableLevelConfig>(std::size_t(levels)));
    set.RandomStartLevel(start);
    Registry::Use(&store);
    for (int type = 0; type < 4; ++type)
        (void)Registry::GetIncrementalLevel(IncrementalButtonType(type));
    for (int round = 0; round < 3; ++round) {
        const int level = Registry::GetRandomLevel(set);
        if (level < 0 || level >= levels) std::abort();
        Registry::RemoveOneRandomLevel();
    }
    Registry::Use(nullptr);
    return 0;
}
