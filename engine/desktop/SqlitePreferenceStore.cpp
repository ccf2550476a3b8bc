#include "engine/desktop/SqlitePreferenceStore.hpp"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr int kIntKind = 0;
constexpr int kStringKind = 1;

// Finalises on scope exit, so an early return never leaks a statement.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return _stmt != nullptr; }
    sqlite3_stmt* get() const { return _stmt; }

  private:
    sqlite3_stmt* _stmt = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

enum class Schema { Empty, Match, Mismatch, Error };

// The table must have exactly our three columns; anything else was not written by this game.
Schema CheckSchema(sqlite3* db) {
    Statement tables(db, "SELECT count(*) FROM sqlite_master");
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW) return Schema::Error;
    if (sqlite3_column_int(tables.get(), 0) == 0) return Schema::Empty;
    Statement info(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    if (!info) return Schema::Error;
    std::vector<std::string> columns;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0)));
    if (rc != SQLITE_DONE) return Schema::Error;
    return columns == std::vector<std::string>{"key", "kind", "value"} ? Schema::Match : Schema::Mismatch;
}

// Column bytes as a string; SQLite hands back null for empty values.
std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(bytes, size) : std::string();
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    Open();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!_dirty.empty() || _pendingDeleteAll) TryFlush();
    Close();
}

void SqlitePreferenceStore::Close() {
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

void SqlitePreferenceStore::Warn(const std::string& message) {
    std::fprintf(stderr, "hueblocks: preferences %s: %s\n", _file.c_str(), message.c_str());
}

void SqlitePreferenceStore::Open() {
    OpenResult result = OpenAndCheck();
    if (result == OpenResult::Unreadable) {
        Close();
        MoveAside("not a readable preference store");
        result = OpenAndCheck();
    }
    if (result != OpenResult::Ok) {
        Warn(std::string("cannot open (") + (_db ? sqlite3_errmsg(_db) : "out of memory") +
             "); keeping values in memory only");
        Close();
    }
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenAndCheck() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(_file.c_str(), &_db, flags, nullptr) != SQLITE_OK) return OpenResult::Unavailable;
    sqlite3_busy_timeout(_db, 1000);
    // Only a file we could read and found wrong is moved aside; a locked or missing one is left alone.
    auto failed = [this] {
        const int code = sqlite3_errcode(_db);
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::Unreadable
                                                               : OpenResult::Unavailable;
    };
    // A rollback journal keeps the store a single file at rest; FULL syncs make each commit survive power
    // loss.
    if (!Exec(_db, "PRAGMA journal_mode=DELETE") || !Exec(_db, "PRAGMA synchronous=FULL")) return failed();
    {
        Statement check(_db, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return failed();
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string(verdict) != "ok") return OpenResult::Unreadable;
    }
    const Schema schema = CheckSchema(_db);
    if (schema == Schema::Error) return failed();
    if (schema == Schema::Mismatch) return OpenResult::Unreadable;
    if (schema == Schema::Empty &&
        !Exec(_db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
        return failed();
    Load();
    return OpenResult::Ok;
}

void SqlitePreferenceStore::Load() {
    Statement rows(_db, "SELECT key, kind, value FROM prefs");
    if (!rows) return;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        auto* stmt = rows.get();
        std::string key = ColumnString(stmt, 0);
        const int kind = sqlite3_column_int(stmt, 1);
        if (kind == kIntKind && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
            // A value outside 32 bits was not written by us; leave it unread so the default applies.
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v >= INT_MIN && v <= INT_MAX) _values.insert_or_assign(std::move(key), Value(int(v)));
        } else if (kind == kStringKind && sqlite3_column_type(stmt, 2) != SQLITE_NULL) {
            _values.insert_or_assign(std::move(key), Value(ColumnString(stmt, 2)));
        }
    }
}

void SqlitePreferenceStore::MoveAside(const char* why) {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return;
    const std::string stem = _file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string target = stem;
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = stem + "-" + std::to_string(n);
    std::filesystem::rename(_file, target, ec);
    if (ec) {
        Warn(std::string(why) + "; could not move it aside: " + ec.message());
        return;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path side = _file.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target + suffix, ec);
    }
    Warn(std::string(why) + "; moved to " + target + ", starting fresh");
}

bool SqlitePreferenceStore::TryFlush() {
    if (!_db) return false;
    if (!Exec(_db, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (_pendingDeleteAll) ok = Exec(_db, "DELETE FROM prefs");
    Statement upsert(_db,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Statement remove(_db, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && upsert && remove;
    for (auto it = _dirty.begin(); ok && it != _dirty.end(); ++it) {
        const std::string& key = *it;
        auto found = _values.find(key);
        sqlite3_stmt* stmt = found == _values.end() ? remove.get() : upsert.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (found != _values.end()) {
            if (const int* i = std::get_if<int>(&found->second)) {
                sqlite3_bind_int(stmt, 2, kIntKind);
                sqlite3_bind_int(stmt, 3, *i);
            } else {
                const auto& s = std::get<std::string>(found->second);
                sqlite3_bind_int(stmt, 2, kStringKind);
                sqlite3_bind_text(stmt, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (ok && Exec(_db, "COMMIT")) {
        _dirty.clear();
        _pendingDeleteAll = false;
        return true;
    }
    Exec(_db, "ROLLBACK");
    return false;
}

void SqlitePreferenceStore::Flush() {
    if (TryFlush()) {
        _warnedWrite = false;
        return;
    }
    const int code = _db ? sqlite3_errcode(_db) : SQLITE_CANTOPEN;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // The file went bad under us: start a fresh one and write everything we hold.
        Close();
        MoveAside("damaged while running");
        if (OpenAndCheck() == OpenResult::Ok) {
            for (const auto& [key, value] : _values)
                _dirty.insert(key);
            _pendingDeleteAll = false;
            if (TryFlush()) return;
        } else {
            Close();
        }
    }
    if (!_warnedWrite) {
        Warn(std::string("write failed (") + (_db ? sqlite3_errmsg(_db) : "not open") + "); will retry");
        _warnedWrite = true;
    }
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    _values.insert_or_assign(key, Value(value));
    _dirty.insert(key);
    Flush();
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    _values.insert_or_assign(key, Value(value));
    _dirty.insert(key);
    Flush();
}

bool SqlitePreferenceStore::HasKey(const std::string& key) {
    return _values.find(key) != _values.end();
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) == 0) return;
    _dirty.insert(key);
    Flush();
}

void SqlitePreferenceStore::DeleteAll() {
    _values.clear();
    _dirty.clear();
    _pendingDeleteAll = true;
    Flush();
}

void SqlitePreferenceStore::Save() {
    if (!_dirty.empty() || _pendingDeleteAll) Flush();
}

}  // namespace engine
