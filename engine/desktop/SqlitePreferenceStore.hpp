#pragma once
// Preference store in one SQLite file: the player's save data on disk.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/PreferenceStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Values are cached in memory and every write is committed (fsync'd) before the call returns. A file that
// is not a readable store is moved aside to `<file>.corrupt-<unix time>` and a fresh one started; a store
// holding values of a kind the game never writes is copied there first and those values read as defaults. A
// write the disk refuses stays pending and is retried with the next write or Save(), so the running game
// never loses a value it was given.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;

    // True while every value given to the store is on disk.
    bool IsPersisted() const { return _dirty.empty() && !_pendingDeleteAll && _db; }
    bool WritesFailing() const override { return !IsPersisted(); }
    bool IsOpen() const { return _db != nullptr; }
    std::string KeepCopy() override { return _db ? CopyAside() : std::string(); }
    // Keys whose latest value is not on disk yet.
    std::vector<std::string> UnsavedKeys() const;
    // Why the last write failed (SQLite's words), empty before any failure.
    const std::string& LastError() const { return _lastError; }
    const std::filesystem::path& File() const { return _file; }

  private:
    using Value = std::variant<int, std::string>;

    enum class OpenResult { Ok, Unreadable, Unavailable };

    void Open();
    OpenResult OpenAndCheck();
    void Load();
    void MoveAside(const char* why);
    void Close();
    void Flush();
    bool TryFlush();
    void Warn(const std::string& message);
    void NoteError();
    bool HasDamagedVersionBytes() const;
    std::string AsideName() const;
    std::string CopyAside();
    void MarkDirty(const std::string& key);
    void ClearDirty();
    // A kept statement, prepared on its first use with this file.
    sqlite3_stmt* Prepared(sqlite3_stmt*& kept, const char* sql);
    bool Run(sqlite3_stmt*& kept, const char* sql);
    void FinalizeStatements();

    using DirtyKeys = std::set<std::string, std::less<>>;

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    std::map<std::string, Value, std::less<>> _values;
    DirtyKeys _dirty;
    // Nodes of keys already written, with their text's room, for the next writes: a write in play (a
    // booster use, a level end) allocates nothing for its dirty mark.
    std::vector<DirtyKeys::node_type> _spareDirty;
    // Kept from one write to the next and bound afresh; every write is still its own committed transaction.
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _remove = nullptr;
    bool _pendingDeleteAll = false;
    bool _warnedWrite = false;
    int _lastErrorCode = 0;
    std::string _lastError;
};

}  // namespace engine
