// Where the portable engine's files live on a desktop: the freedesktop data and state folders.

#include "engine/Analytics.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/desktop/XdgPaths.hpp"

namespace engine {

std::filesystem::path PreferenceStore::DefaultPath() {
    return XdgAppFile("XDG_DATA_HOME", ".local/share", "prefs.sqlite3");
}

std::filesystem::path JsonLinesAnalyticsSink::DefaultPath() {
    return XdgAppFile("XDG_STATE_HOME", ".local/state", "analytics.jsonl");
}

}  // namespace engine
