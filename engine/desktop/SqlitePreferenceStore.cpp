/*
 * Keeps the values in a map in memory and mirrors them to one SQLite table. Reads are answered
 * from the map alone. A change goes into the map first, then marks its key dirty, and Flush()
 * writes the dirty keys in one transaction; a failed write keeps its marks and is carried into the
 * next one. At start the file is opened, checked and loaded, or set aside if it is unreadable.
 * Without a usable file the same calls work on the map, and changed keys stay dirty.
 */
#include "engine/desktop/SqlitePreferenceStore.hpp"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

// Stored in the kind column of existing files, so the two kind numbers must stay as they are:
// SetInt("a", 5) writes kind 0 and value 5.
constexpr int kIntKind = 0;

// Keys in messages: a stored key may hold any bytes.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 60))
        out += c >= 0x20 && c < 0x7f ? std::string(1, char(c)) : fmt::format("\\x{:02x}", c);
    if (text.size() > 60) out += "...";
    return out;
}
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
    // A new file has no entries at all. If there are entries but no prefs table, the column list
    // below comes out empty and counts as a mismatch.
    Statement tables(db, "SELECT count(*) FROM sqlite_master");
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW) return Schema::Error;
    if (sqlite3_column_int(tables.get(), 0) == 0) return Schema::Empty;
    Statement info(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    if (!info) return Schema::Error;
    std::vector<std::string> columns;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0)));
    // The loop also ends on an error, which must not pass for a mismatch: a mismatch gets the file
    // moved aside.
    if (rc != SQLITE_DONE) return Schema::Error;
    return columns == std::vector<std::string>{"key", "kind", "value"} ? Schema::Match : Schema::Mismatch;
}

// Column bytes as a string; SQLite hands back null for empty values.
std::string ColumnString(sqlite3_stmt* stmt, int column) {
    // The pointer is fetched before the size, because fetching it may convert the value and change
    // its length. The size lets zero bytes inside a value survive.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(bytes, size) : std::string();
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    constexpr int SpareKeys = 32;
    // The pool is filled before Open(), which may already mark keys. Each node is made in a
    // scratch set and taken out with room for 48 characters, so marking a key of up to that length
    // allocates nothing while spares last.
    _spareDirty.reserve(2 * SpareKeys);
    DirtyKeys made;
    for (int i = 0; i < SpareKeys; ++i) {
        auto node = made.extract(made.emplace(std::to_string(i)).first);
        node.value().reserve(48);
        _spareDirty.push_back(std::move(node));
    }
    Open();
}

void SqlitePreferenceStore::MarkDirty(const std::string& key) {
    // Marking a key twice must not use up a spare: a node whose key is already present would not
    // go in and would be destroyed.
    if (_dirty.contains(key)) return;
    if (_spareDirty.empty()) {
        _dirty.insert(key);
        return;
    }
    DirtyKeys::node_type node = std::move(_spareDirty.back());
    _spareDirty.pop_back();
    node.value().assign(key);
    _dirty.insert(std::move(node));
}

void SqlitePreferenceStore::ClearDirty() {
    // Extracting moves the nodes into the pool with their strings' capacity. Nodes allocated while
    // the pool was empty join it too.
    while (!_dirty.empty())
        _spareDirty.push_back(_dirty.extract(_dirty.begin()));
}

// Compiles into the caller's member on first use and rewinds it on later ones; null means the SQL
// could not be prepared. Rewinding keeps old bindings, so TryFlush() clears those itself.
sqlite3_stmt* SqlitePreferenceStore::Prepared(sqlite3_stmt*& kept, const char* sql) {
    if (!kept && sqlite3_prepare_v2(_db, sql, -1, &kept, nullptr) != SQLITE_OK) {
        sqlite3_finalize(kept);
        kept = nullptr;
    }
    if (kept) sqlite3_reset(kept);
    return kept;
}

bool SqlitePreferenceStore::Run(sqlite3_stmt*& kept, const char* sql) {
    sqlite3_stmt* stmt = Prepared(kept, sql);
    // Not reset on failure, so the connection's message still tells why.
    if (!stmt || sqlite3_step(stmt) != SQLITE_DONE) return false;
    sqlite3_reset(stmt);
    return true;
}

// Statements belong to one connection. Setting them to null makes Prepared() compile them again
// for the next one.
void SqlitePreferenceStore::FinalizeStatements() {
    for (sqlite3_stmt** kept : {&_begin, &_commit, &_rollback, &_upsert, &_remove}) {
        sqlite3_finalize(*kept);
        *kept = nullptr;
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if ((!_dirty.empty() || _pendingDeleteAll) && !TryFlush()) {
        std::string keys;
        for (const auto& key : _dirty)
            keys += (keys.empty() ? "" : ", ") + Printable(key);
        if (_pendingDeleteAll) keys += std::string(keys.empty() ? "" : ", ") + "the reset of every value";
        Warn("at exit, not saved (" + _lastError + "): " + keys);
    }
    Close();
}

std::vector<std::string> SqlitePreferenceStore::UnsavedKeys() const {
    // A pending DeleteAll() is not listed here, though IsPersisted() counts it.
    return {_dirty.begin(), _dirty.end()};
}

void SqlitePreferenceStore::Close() {
    // A connection with statements left open does not close.
    FinalizeStatements();
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

void SqlitePreferenceStore::Warn(const std::string& message) {
    std::fprintf(stderr, "hueblocks: preferences %s: %s\n", _file.c_str(), message.c_str());
}

// Makes up to two attempts: after an unreadable file is moved away, the second one creates a new
// file under the same name. An unavailable file is not retried, and the store then runs from
// memory.
void SqlitePreferenceStore::Open() {
    OpenResult result = OpenAndCheck();
    if (result == OpenResult::Unreadable) {
        Close();
        MoveAside("not a readable preference store");
        result = OpenAndCheck();
    }
    if (result != OpenResult::Ok) {
        // SQLite supplies a connection even when opening fails, to carry the message; it is null
        // only when memory ran out. That is also why Close() follows.
        Warn(std::string("cannot open (") + (_db ? sqlite3_errmsg(_db) : "out of memory") +
             "); keeping values in memory only");
        Close();
        return;
    }
    if (HasDamagedVersionBytes()) {
        // SQLite reads such a file but refuses every write, so progress would silently stop being saved:
        // the file is set aside and what was read goes into a fresh one.
        Close();
        MoveAside("damaged file header; its values are kept");
        if (OpenAndCheck() != OpenResult::Ok) {
            Close();
            return;
        }
        // The map outlived Close(), but the new file is empty, so every key has to be written
        // again.
        for (const auto& [key, value] : _values)
            MarkDirty(key);
        TryFlush();
    }
}

bool SqlitePreferenceStore::HasDamagedVersionBytes() const {
    // Bytes 18 and 19 of the header: the read and write format versions, 1 or 2.
    std::FILE* file = std::fopen(_file.c_str(), "rb");
    if (!file) return false;
    unsigned char header[20] = {};
    const bool whole = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    const auto known = [](unsigned char v) { return v == 1 || v == 2; };
    // A file shorter than 20 bytes is not judged. Bytes 1 and 1 pass; 7 and 1 count as damaged.
    return whole && !(known(header[18]) && known(header[19]));
}

// The integrity check comes before the schema is relied on, and the rows are loaded last. On a
// result other than Ok the connection may still be open to give its message, and the caller must
// Close() it.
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
        // The full check: the quick one passes pages whose index and table disagree, and the file is tiny.
        Statement check(_db, "PRAGMA integrity_check(1)");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return failed();
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string(verdict) != "ok") return OpenResult::Unreadable;
    }
    const Schema schema = CheckSchema(_db);
    if (schema == Schema::Error) return failed();
    if (schema == Schema::Mismatch) return OpenResult::Unreadable;
    if (schema == Schema::Empty) {
        // Two first launches at once may both find the file empty; one transaction and IF NOT EXISTS
        // leave exactly one table, and neither side fails.
        if (!Exec(_db, "BEGIN IMMEDIATE")) return failed();
        if (!Exec(_db,
                  "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                  "value)") ||
            !Exec(_db, "COMMIT")) {
            Exec(_db, "ROLLBACK");
            return failed();
        }
        // The first look was taken outside the transaction, so another process may have created a
        // table of a different shape meanwhile.
        if (CheckSchema(_db) != Schema::Match) return OpenResult::Unreadable;
    }
    Load();
    return OpenResult::Ok;
}

// Adds to the map without clearing it. Open() and Flush() rely on this when they start a fresh
// file while the map holds the values to be saved.
void SqlitePreferenceStore::Load() {
    Statement rows(_db, "SELECT key, kind, value FROM prefs");
    if (!rows) return;
    std::string strange;
    int strangeCount = 0;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        auto* stmt = rows.get();
        std::string key = ColumnString(stmt, 0);
        const int kind = sqlite3_column_int(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        if (kind == kIntKind && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            // SQLite integers have 64 bits: 2147483648, one above INT_MAX, is counted as strange
            // instead of being cut down.
            if (v >= INT_MIN && v <= INT_MAX) {
                _values.insert_or_assign(std::move(key), Value(int(v)));
                continue;
            }
        } else if (kind == kStringKind && type != SQLITE_NULL) {
            // A number stored under the string kind is accepted and read as its text, so 7 becomes
            // "7".
            _values.insert_or_assign(std::move(key), Value(ColumnString(stmt, 2)));
            continue;
        }
        // Not written by this game: left unread so the default applies, and said once below.
        if (strangeCount++ < 3) strange += (strange.empty() ? "" : ", ") + Printable(key);
    }
    if (strangeCount == 0) return;
    // With 5 such rows, three keys are named and " and 2 more" follows.
    if (strangeCount > 3) strange += fmt::format(" and {} more", strangeCount - 3);
    // The file is copied before the game writes the defaults over those rows, so nothing is lost for good.
    const std::string copy = CopyAside();
    Warn(fmt::format("{} not of the kind this game stores ({}); using defaults for {}, {}",
                     strangeCount == 1 ? "a value is" : "values are", strange,
                     strangeCount == 1 ? "it" : "them",
                     copy.empty() ? "and no copy could be made" : "the file as found is kept at " + copy));
}

std::string SqlitePreferenceStore::AsideName() const {
    std::error_code ec;
    const std::string stem = _file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    // Files set aside in the same second get -1, -2 and so on, so that they do not replace one
    // another.
    std::string target = stem;
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = stem + "-" + std::to_string(n);
    return target;
}

std::string SqlitePreferenceStore::CopyAside() {
    // Through SQLite's backup, so the copy is a consistent store even with a journal beside it.
    const std::string target = AsideName();
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
              SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", _db, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        // The finish call comes first in the expression so that it runs, and frees the backup,
        // even after a failed step.
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    sqlite3_close(copy);
    return ok ? target : std::string();
}

// The connection must be closed first, as each caller does; otherwise it would go on using the
// renamed file.
void SqlitePreferenceStore::MoveAside(const char* why) {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return;
    const std::string target = AsideName();
    std::filesystem::rename(_file, target, ec);
    if (ec) {
        Warn(std::string(why) + "; could not move it aside: " + ec.message());
        return;
    }
    // SQLite finds these by the main file's name. Left behind, an old journal could be replayed
    // into the new store.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path side = _file.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target + suffix, ec);
    }
    Warn(std::string(why) + "; moved to " + target + ", starting fresh");
}

// Writes everything pending or nothing. On failure the marks and _pendingDeleteAll stay as they
// were, and _lastError and _lastErrorCode say why.
bool SqlitePreferenceStore::TryFlush() {
    if (!_db) {
        NoteError();
        return false;
    }
    if (!Run(_begin, "BEGIN IMMEDIATE")) {
        NoteError();
        return false;
    }
    bool ok = true;
    // The wipe comes before the single keys: after a failed DeleteAll() and then SetInt("a", 1),
    // the table is emptied and a is inserted.
    if (_pendingDeleteAll) ok = Exec(_db, "DELETE FROM prefs");
    sqlite3_stmt* upsert =
        Prepared(_upsert,
                 "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    sqlite3_stmt* remove = Prepared(_remove, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && upsert && remove;
    for (auto it = _dirty.begin(); ok && it != _dirty.end(); ++it) {
        const std::string& key = *it;
        auto found = _values.find(key);
        // A dirty key that is missing from the map was deleted.
        sqlite3_stmt* stmt = found == _values.end() ? remove : upsert;
        sqlite3_reset(stmt);
        // SQLITE_STATIC makes SQLite use the text in place. That holds because neither _dirty nor
        // _values changes until the step is done and the bindings are cleared.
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
        if (ok) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    if (ok && Run(_commit, "COMMIT")) {
        ClearDirty();
        _pendingDeleteAll = false;
        return true;
    }
    // Taken before the rollback, which resets the connection's message to "not an error".
    NoteError();
    // A failed step left its statement unfinished; these are rewound before the rollback and for
    // the next attempt.
    for (sqlite3_stmt* kept : {_upsert, _remove, _commit})
        if (kept) sqlite3_reset(kept);
    Run(_rollback, "ROLLBACK");
    return false;
}

void SqlitePreferenceStore::NoteError() {
    _lastErrorCode = _db ? sqlite3_extended_errcode(_db) : SQLITE_CANTOPEN;
    _lastError = _db ? sqlite3_errmsg(_db) : "the store is not open";
}

void SqlitePreferenceStore::Flush() {
    if (TryFlush()) {
        _warnedWrite = false;
        return;
    }
    // The low byte is the basic code: 267, an extended form of SQLITE_CORRUPT, gives 11.
    const int code = _lastErrorCode & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // The file went bad under us: start a fresh one and write everything we hold.
        Close();
        MoveAside("damaged while running");
        if (OpenAndCheck() == OpenResult::Ok) {
            for (const auto& [key, value] : _values)
                MarkDirty(key);
            _pendingDeleteAll = false;
            if (TryFlush()) return;
        } else {
            Close();
        }
    }
    // One line per run of failures; a flush that succeeds at the first try arms it again.
    if (!_warnedWrite) {
        Warn("write failed (" + _lastError + "); progress is not being saved, will retry with every change");
        _warnedWrite = true;
    }
}

// There is no conversion between kinds: after SetString("a", "5"), GetInt("a", 1) returns 1,
// although HasKey("a") is true.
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
    // The map must change before Flush(), which would take a marked key that is absent for a
    // deletion.
    _values.insert_or_assign(key, Value(value));
    MarkDirty(key);
    Flush();
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    // Into the kept text when the key holds one, so rewriting a value keeps its room.
    auto it = _values.find(key);
    if (std::string* text = it == _values.end() ? nullptr : std::get_if<std::string>(&it->second))
        text->assign(value);
    else
        _values.insert_or_assign(key, Value(value));
    MarkDirty(key);
    Flush();
}

bool SqlitePreferenceStore::HasKey(const std::string& key) {
    return _values.find(key) != _values.end();
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) == 0) return;
    MarkDirty(key);
    Flush();
}

void SqlitePreferenceStore::DeleteAll() {
    _values.clear();
    // Marks of single keys are moot once the whole table is to be emptied.
    ClearDirty();
    _pendingDeleteAll = true;
    Flush();
}

void SqlitePreferenceStore::Save() {
    // The setters flush by themselves, so this only retries what failed before.
    if (!_dirty.empty() || _pendingDeleteAll) Flush();
}

}  // namespace engine
