#include "app/Run.hpp"

#include <cstdio>
#include <memory>

#include "config/AssetError.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/SqlitePreferenceStore.hpp"
#include "game/GameSession.hpp"
#include "game/Schedule.hpp"

namespace {

// Headless runs keep progress in memory unless a save file is named, so they never touch the player's.
std::unique_ptr<engine::PreferenceStore> OpenStore(const Options& options) {
    if (options.save) return std::make_unique<engine::SqlitePreferenceStore>(*options.save);
    if (options.headless) return std::make_unique<engine::MemoryPreferenceStore>();
    return std::make_unique<engine::SqlitePreferenceStore>(engine::PreferenceStore::DefaultPath());
}

}  // namespace

int Run(const Options& options) {
    if (options.printSchedule) {
        std::fputs(DescribeSchedule().c_str(), stdout);
        return 0;
    }
    if (!options.headless)
        std::fputs("hueblocks: no window backend in this build; running headless.\n", stderr);
    auto store = OpenStore(options);
    try {
        SessionSettings settings;
        settings.assets = options.assets;
        settings.store = store.get();
        settings.seed = options.seed.value_or(1);
        GameSession session(std::move(settings));
        const int frames = options.seconds > 0 ? int(options.seconds * 60.0 + 0.5) : 60;
        for (int i = 0; i < frames && !session.engine().QuitRequested(); ++i)
            session.RunFrames(1);
    } catch (const AssetError& e) {
        std::fprintf(stderr, "hueblocks: %s\n", e.what());
        return 2;
    }
    return 0;
}
