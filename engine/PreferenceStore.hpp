#pragma once
// Key/value store behind the game's persisted progress.

#include <filesystem>
#include <string>

namespace engine {

// Integers and strings by key. Every write is durable once the call returns.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Kept for callers that flush explicitly; writes are already durable.
    virtual void Save() = 0;
    // True while values the game was promised to keep are not on disk (the player is told).
    virtual bool WritesFailing() const { return false; }

    // The player's store file: $XDG_DATA_HOME/hueblocks/prefs.sqlite3 (or ~/.local/share/...); makes the
    // folder.
    static std::filesystem::path DefaultPath();
};

}  // namespace engine
