// Where the portable engine's files live in a page: emscripten's in-memory file system, gone with the tab.
// Progress lives in localStorage instead (ShelfPreferenceStore), so nothing the player keeps is put here.

#include "engine/Analytics.hpp"
#include "engine/PreferenceStore.hpp"

namespace engine {

std::filesystem::path PreferenceStore::DefaultPath() {
    return "/home/web_user/prefs.sqlite3";
}

std::filesystem::path JsonLinesAnalyticsSink::DefaultPath() {
    return "/home/web_user/analytics.jsonl";
}

}  // namespace engine
