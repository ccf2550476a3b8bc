/*
 * Resolves the store file prefs.sqlite3 under the XDG data folder through XdgAppFile.
 */
#include "engine/PreferenceStore.hpp"

#include "engine/XdgPaths.hpp"

namespace engine {

std::filesystem::path PreferenceStore::DefaultPath() {
    return XdgAppFile("XDG_DATA_HOME", ".local/share", "prefs.sqlite3");
}

}  // namespace engine
