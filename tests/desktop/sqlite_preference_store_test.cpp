/*
 * Runs SqlitePreferenceStore against real files in a temporary directory. Tests plant or damage
 * the file through raw SQLite calls or plain bytes, open a store on it, and then compare three
 * things: the values read back, the text on stderr, and the number of set-aside copies. Opening
 * another store on the same path is how they tell what reached the disk from what is only held in
 * memory. Stderr is captured before the call expected to report, since some reports come while the
 * store is being opened.
 */
#include "engine/desktop/SqlitePreferenceStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>

#include "common/TempDir.hpp"

using engine::SqlitePreferenceStore;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// The fixture opens no store itself, so a test can first put a prepared file at the path.
class SqlitePreferenceStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<SqlitePreferenceStore> Open() { return std::make_unique<SqlitePreferenceStore>(_file); }

    // Files next to the store whose names start with `<store>.corrupt-`.
    int CorruptCopies() const {
        // Searching backwards from position 0 can match only at the start of the name, so rfind
        // works here as a starts-with test.
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(_dir.Path()))
            if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0 &&
                entry.path().extension() != ".sqlite3-journal")
                ++n;
        return n;
    }

    // The stream is a temporary that replaces the old content and is closed at the end of the
    // statement, so the bytes are in the file before the next call.
    void WriteRaw(const std::string& bytes) { std::ofstream(_file, std::ios::binary) << bytes; }

    // Uses its own connection and creates the file if there is none. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void Sql(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    TempDir _dir;
    // Must stay below _dir, because members are initialised in declaration order and this path is
    // built from it.
    std::filesystem::path _file = _dir / "prefs.sqlite3";
};

}  // namespace

TEST_F(SqlitePreferenceStoreTest, DefaultsKindsAndDeletes) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetString("missing", "d"), "d");
    EXPECT_FALSE(store->HasKey("missing"));

    store->SetInt("n", -5);
    store->SetString("s", "1,1,1,1");
    EXPECT_EQ(store->GetInt("n"), -5);
    EXPECT_EQ(store->GetString("s"), "1,1,1,1");
    // A key holds one kind; reading the other kind gives the default.
    EXPECT_EQ(store->GetString("n", "x"), "x");
    // Writing the other kind replaces the entry, so the integer read below gives the default 3 and
    // not the old -5.
    store->SetString("n", "now text");
    EXPECT_EQ(store->GetInt("n", 3), 3);
    EXPECT_EQ(store->GetString("n"), "now text");

    store->DeleteKey("n");
    EXPECT_FALSE(store->HasKey("n"));
    EXPECT_TRUE(store->HasKey("s"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("s"));
    EXPECT_TRUE(store->IsPersisted());
}

TEST_F(SqlitePreferenceStoreTest, EveryWriteIsOnDiskBeforeTheCallReturns) {
    auto writer = Open();
    writer->SetInt("CoinCountKey", 195);
    writer->SetString("RandomLevelsKey", "5,3,9");
    writer->SetInt("gone", 1);
    writer->DeleteKey("gone");
    // A second connection sees the values while the first is still open: nothing waits for Save().
    auto reader = Open();
    EXPECT_EQ(reader->GetInt("CoinCountKey"), 195);
    EXPECT_EQ(reader->GetString("RandomLevelsKey"), "5,3,9");
    EXPECT_FALSE(reader->HasKey("gone"));
    reader.reset();

    // Clearing must reach the disk too; the newly opened store has only the file to read from.
    writer->DeleteAll();
    EXPECT_FALSE(Open()->HasKey("CoinCountKey"));
}

TEST_F(SqlitePreferenceStoreTest, HostileKeysAndValuesRoundTripVerbatim) {
    const std::string key = "k'); DROP TABLE prefs; --";
    // The explicit length carries the text past the NUL; without it the string would stop after
    // the first 14 characters.
    const std::string value = std::string("quote ' \" nul \0 end \xE2\x9C\x93", 22);
    // Each of these temporary stores is gone at the end of its statement, so the checks below read
    // from the file and not from memory.
    Open()->SetString(key, value);
    Open()->SetString("", "");
    Open()->SetInt("min", INT32_MIN);
    auto store = Open();
    EXPECT_EQ(store->GetString(key), value);
    EXPECT_TRUE(store->HasKey(""));
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
}

TEST_F(SqlitePreferenceStoreTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    WriteRaw(std::string(4096, '\x5a'));
    testing::internal::CaptureStderr();
    auto store = Open();
    const std::string err = testing::internal::GetCapturedStderr();
    // One newline means that the whole problem is reported in a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(".corrupt-"), std::string::npos) << err;
    EXPECT_EQ(CorruptCopies(), 1);

    store->SetInt("LevelNoKey", 4);
    EXPECT_TRUE(store->IsPersisted());
    EXPECT_EQ(Open()->GetInt("LevelNoKey"), 4);
}

TEST_F(SqlitePreferenceStoreTest, ForeignSchemaIsMovedAsideAndEarlierCopiesAreKept) {
    // This is a valid SQLite file whose prefs table has other columns, so it is the schema that
    // gets it rejected, not damage.
    Sql("CREATE TABLE prefs(name TEXT, data BLOB)");
    testing::internal::CaptureStderr();
    Open()->SetInt("a", 1);
    // The previous store left a usable table in the file; dropping it makes the file foreign a
    // second time, which also loses the value of "a".
    Sql("DROP TABLE prefs; CREATE TABLE other(x)");
    Open();
    testing::internal::GetCapturedStderr();
    // Two bad files within one second must not overwrite each other's copy.
    EXPECT_EQ(CorruptCopies(), 2);
    EXPECT_EQ(Open()->GetInt("a", -1), -1);
}

TEST_F(SqlitePreferenceStoreTest, ValuesNotWrittenByTheGameReadAsDefaultsAndTheFileIsCopiedFirst) {
    // The value column has no declared type, so SQLite keeps each value as given. Kind 0 marks an
    // integer: 9999999999 is beyond the 32-bit maximum of 2147483647, 'abc' is text under the
    // integer kind, and 7 is a kind the store does not accept. Only 'ok' is readable.
    Sql("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES('big', 0, 9999999999), ('text', 0, 'abc'), ('odd', 7, 1), ('ok', 0, 12);");
    testing::internal::CaptureStderr();
    auto store = Open();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("big, text, odd"), std::string::npos) << err;
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_EQ(store->GetInt("ok"), 12);
    // The file is copied, not moved: 'ok' is still readable in the store while the copy lies
    // beside it.
    ASSERT_EQ(CorruptCopies(), 1);
}

// Each kind of value a level number could hold but the game never writes: said once, copied before the
// game's next write replaces it.
TEST_F(SqlitePreferenceStoreTest, LevelOfTheWrongTypeIsReportedAndKeptBeforeItIsOverwritten) {
    // Several of these would pass for level 17 if they were simply converted: 17.5 cut to a whole
    // number, '17' parsed, and 4294967313, which is 2^32 + 17, cut to 32 bits.
    for (const char* value : {"17.5", "'17'", "x'11'", "NULL", "4294967313"}) {
        // Every value starts in an empty directory; otherwise CREATE TABLE would meet the old
        // table and the copies would add up past one.
        std::filesystem::remove_all(_dir.Path());
        std::filesystem::create_directory(_dir.Path());
        Sql(("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
             "INSERT INTO prefs VALUES('LevelNoKey', 0, " +
             std::string(value) + ");")
                .c_str());
        testing::internal::CaptureStderr();
        auto store = Open();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("LevelNoKey"), std::string::npos) << value << ": " << err;
        EXPECT_EQ(store->GetInt("LevelNoKey", -1), -1) << value;
        // The bad value is overwritten in the live file and the store closed, so from here on only
        // the copy can still hold the original.
        store->SetInt("LevelNoKey", 0);
        store.reset();
        ASSERT_EQ(CorruptCopies(), 1) << value;
        for (const auto& entry : std::filesystem::directory_iterator(_dir.Path())) {
            if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) != 0) continue;
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(entry.path().c_str(), &db), SQLITE_OK);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT quote(value) FROM prefs WHERE key = 'LevelNoKey'", -1, &stmt,
                               nullptr);
            ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW) << value;
            // quote() returns the value as an SQL literal, so the type is compared along with the
            // content: '17' keeps its quotes and 17.5 its fraction. Case is ignored because SQLite
            // writes a blob as X'11'.
            EXPECT_STRCASEEQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), value);
            sqlite3_finalize(stmt);
            sqlite3_close(db);
        }
    }
}

TEST_F(SqlitePreferenceStoreTest, UnopenablePathKeepsValuesInMemoryWithoutMovingAnything) {
    std::filesystem::create_directory(_file);  // a folder where the file should be
    testing::internal::CaptureStderr();
    auto store = Open();
    store->SetInt("CoinCountKey", 10);
    store->SetInt("CoinCountKey", 11);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(store->GetInt("CoinCountKey"), 11);
    // The second write wins in memory, yet the store must admit that nothing was saved.
    EXPECT_FALSE(store->IsPersisted());
    EXPECT_TRUE(std::filesystem::is_directory(_file));
    EXPECT_EQ(CorruptCopies(), 0);
}

TEST(PreferenceStoreDefaultPath, FollowsDataHomeAndFallsBackToHome) {
    TempDir dir;
    {
        ScopedEnv data("XDG_DATA_HOME", (dir / "data").c_str());
        EXPECT_EQ(engine::PreferenceStore::DefaultPath(), dir / "data/hueblocks/prefs.sqlite3");
        // Asking for the path also creates the folder, so a store can be opened there at once.
        EXPECT_TRUE(std::filesystem::is_directory(dir / "data/hueblocks"));
    }
    // HOME points into the temporary directory, so the fallback folder is created there and not in
    // the user's real home.
    ScopedEnv home("HOME", dir.Path().c_str());
    // A missing, empty or relative data home counts as not set, so each of these must lead to the
    // folder under HOME.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        ScopedEnv data("XDG_DATA_HOME", value);
        EXPECT_EQ(engine::PreferenceStore::DefaultPath(), dir / ".local/share/hueblocks/prefs.sqlite3");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".local/share/hueblocks"));
}

TEST_F(SqlitePreferenceStoreTest, RefusedWriteIsRetriedWithTheNextOne) {
    auto store = Open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &other), SQLITE_OK);
    // The exclusive transaction locks the file against other connections, so the store's next
    // write is refused while its own connection stays open.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    store->SetInt("CoinCountKey", 120);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_FALSE(store->IsPersisted());
    EXPECT_EQ(store->GetInt("CoinCountKey"), 120);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Writing a different key must also save the refused one: the reader finds both 120 and 2, and
    // only then does the store count as persisted again.
    store->SetInt("LevelNoKey", 2);
    EXPECT_TRUE(store->IsPersisted());
    auto reader = Open();
    EXPECT_EQ(reader->GetInt("CoinCountKey"), 120);
    EXPECT_EQ(reader->GetInt("LevelNoKey"), 2);
}

TEST_F(SqlitePreferenceStoreTest, FileDamagedWhileRunningIsReplacedWithEverythingHeld) {
    auto store = Open();
    store->SetInt("CoinCountKey", 120);
    // The file is overwritten under the open store, so the damage is met by the next write and not
    // at opening.
    WriteRaw(std::string(4096, '\x5a'));
    testing::internal::CaptureStderr();
    store->SetInt("LevelNoKey", 3);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->IsPersisted());
    EXPECT_EQ(CorruptCopies(), 1);
    auto reader = Open();
    // This key was written before the damage and not since, so it can only have come from the
    // values the store holds in memory.
    EXPECT_EQ(reader->GetInt("CoinCountKey"), 120);
    EXPECT_EQ(reader->GetInt("LevelNoKey"), 3);
}
