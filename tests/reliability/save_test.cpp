#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include "Program.hpp"
#include "common/TempDir.hpp"
#include "engine/desktop/SqlitePreferenceStore.hpp"

using reliability::Program;
using reliability::RunGame;
using testing_support::TempDir;

namespace {

// What a relaunch finds: the store opened as the game opens it, with what it said on stderr.
struct Opened {
    int level = 0, coins = 0;
    std::string err;
    bool intact = false;  // PRAGMA integrity_check passes on the file as left behind
};

std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

Opened Relaunch(const std::filesystem::path& save) {
    Opened o;
    testing::internal::CaptureStderr();
    {
        engine::SqlitePreferenceStore store(save);
        o.level = store.GetInt("LevelNoKey", 0);
        o.coins = store.GetInt("CoinCountKey", 0);
    }
    o.err = testing::internal::GetCapturedStderr();
    o.intact = IntegrityOf(save) == "ok";
    return o;
}

int AsideCopies(const std::filesystem::path& folder) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
}

}  // namespace

// Autoplayed runs killed at seeded random moments, many of them while a level's win is being written.
TEST(KillNine, TheSaveAlwaysOpensAndTheLevelNeverGoesBack) {
    TempDir dir;
    const auto save = dir / "prefs.sqlite3";
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delay(30, 400);
    int level = 0, kills = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < 60 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        Program game(dir.Path(), {"--autoplay", "--seconds", "3000", "--seed", std::to_string(kills),
                                  "--save", save.string(), "--assets", HB_FIXTURE_ASSETS_DIR});
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        game.Kill();
        ++kills;
        const Opened o = Relaunch(save);
        ASSERT_TRUE(o.err.empty()) << "after kill " << kills << ": " << o.err;
        ASSERT_TRUE(o.intact) << "after kill " << kills;
        ASSERT_GE(o.level, level) << "after kill " << kills;
        ASSERT_GE(o.coins, 0);
        level = o.level;
    }
    EXPECT_EQ(AsideCopies(dir.Path()), 0);
    EXPECT_GE(kills, 20);
    EXPECT_GT(level, 0) << "no run got far enough to save a win";
}

// The first game keeps the save for its session; a second one is turned away before it reads a value.
TEST(TwoGames, TheSecondOnTheSameSaveIsRefusedWithOneLine) {
    TempDir dir;
    const auto save = (dir / "prefs.sqlite3").string();
    // Reads its script from a file that ends only after a long run: it holds the save meanwhile.
    Program first(dir.Path(), {"--headless", "--script", "-", "--save", save},
                  "debug Coins 500\nautoplay 5000\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto second =
        RunGame(dir.Path(), {"--headless", "--script", "-", "--save", save}, "debug Coins 1\n");
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(reliability::Lines(second.err), 1) << second.err;
    EXPECT_NE(second.err.find("already running on this save"), std::string::npos) << second.err;
    // However the first one ends, even by kill -9, the save is free again.
    first.Kill();
    const auto after = RunGame(dir.Path(), {"--headless", "--script", "-", "--save", save}, "frames 1\n");
    EXPECT_EQ(after.code, 0) << after.err;
}

// Two first launches at once on a new save: none plays on unsaved, whichever is turned away says so.
TEST(TwoGames, FirstLaunchesAtOnceNeverPlayUnsaved) {
    TempDir dir;
    for (int round = 0; round < 10; ++round) {
        const auto save = (dir / ("new" + std::to_string(round) + ".sqlite3")).string();
        Program a(dir.Path(), {"--headless", "--script", "-", "--save", save}, "debug Coins 7\nframes 30\n");
        Program b(dir.Path(), {"--headless", "--script", "-", "--save", save}, "debug Coins 7\nframes 30\n");
        int played = 0;
        for (auto* p : {&a, &b}) {
            const auto r = p->Wait();
            if (r.code == 0) {
                ++played;
                EXPECT_TRUE(r.err.empty()) << r.err;
            } else {
                EXPECT_EQ(r.code, 2);
                EXPECT_NE(r.err.find("already running on this save"), std::string::npos) << r.err;
            }
        }
        EXPECT_GE(played, 1);
        EXPECT_EQ(Relaunch(save).coins, 7);
    }
}

// Saves the game cannot keep: a scripted run fails instead of reporting success over lost progress.
TEST(UnwritableSave, HeadlessRunsFailWithTheRealReason) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.sqlite3");
    struct Case {
        std::string save, message;
    };
    for (const Case& c : {Case{(dir / "missing/prefs.sqlite3").string(), "cannot open the save"},
                          Case{(dir / "folder.sqlite3").string(), "cannot open the save"}}) {
        const auto r = RunGame(dir.Path(), {"--headless", "--script", "-", "--save", c.save}, "frames 2\n");
        EXPECT_EQ(r.code, 2) << c.save;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }

    // Writes refused mid-run (another program holds the file): said once with SQLite's reason, retried,
    // and what was lost is named at exit.
    const auto save = dir / "held.sqlite3";
    { engine::SqlitePreferenceStore(save).SetInt("LevelNoKey", 0); }
    Program game(dir.Path(), {"--headless", "--script", "-", "--save", save.string()},
                 "frames 2\nseconds 60\ndebug Coins 9\nframes 2\nexpect progressNotSaved == true\n");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 5000);
    // Taken once the game is past its open, which the held lock would refuse.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto r = game.Wait();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("write failed (database is locked)"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not an error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at exit, not saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("CoinCountKey"), std::string::npos) << r.err;
}

// Truncations and byte flips of a real save: the relaunch either reads every value as written or sets
// the file aside with one line and starts fresh; it never half-reads a damaged file, and what it writes
// next is sound.
TEST(DamagedSave, IsReadWholeOrSetAsideNeverHalfRead) {
    TempDir dir;
    const auto original = dir / "original.sqlite3";
    {
        engine::SqlitePreferenceStore store(original);
        store.SetInt("LevelNoKey", 117);
        store.SetInt("CoinCountKey", 4321);
        store.SetString("RandomLevelsKey", "5,3,9,12,14");
        for (int i = 0; i < 40; ++i)
            store.SetString("Filler" + std::to_string(i), std::string(100, char('a' + i % 26)));
    }
    const std::string bytes = reliability::ReadAll(original);
    ASSERT_GT(bytes.size(), 8000u);
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (std::size_t size : {std::size_t(0), std::size_t(50), std::size_t(100), std::size_t(1024),
                             std::size_t(4096), bytes.size() - 100})
        cases.push_back({"truncated to " + std::to_string(size), bytes.substr(0, size)});
    // The header, the schema page's header and cells, and the table's b-tree pages.
    for (std::size_t at :
         {std::size_t(0), std::size_t(16), std::size_t(18), std::size_t(28), std::size_t(100),
          std::size_t(105), std::size_t(4096), std::size_t(4101), std::size_t(8192)}) {
        if (at >= bytes.size()) continue;
        std::string flipped = bytes;
        flipped[at] = char(flipped[at] ^ 0x5a);
        cases.push_back({"byte " + std::to_string(at) + " flipped", flipped});
    }
    for (const auto& c : cases) {
        TempDir work;
        const auto save = work / "prefs.sqlite3";
        reliability::WriteAll(save, c.bytes);
        testing::internal::CaptureStderr();
        int level = -1, coins = -1;
        {
            engine::SqlitePreferenceStore store(save);
            level = store.GetInt("LevelNoKey", 0);
            coins = store.GetInt("CoinCountKey", 0);
            store.SetInt("HighScore", 5);
            EXPECT_TRUE(store.IsPersisted()) << c.name;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const bool whole = level == 117 && coins == 4321;
        const bool fresh = level == 0 && coins == 0;
        EXPECT_TRUE(whole || fresh) << c.name << ": read level " << level << ", coins " << coins;
        if (fresh && !c.bytes.empty()) {
            EXPECT_EQ(reliability::Lines(err), 1) << c.name << ": " << err;
            EXPECT_EQ(AsideCopies(work.Path()), 1) << c.name;
        }
        EXPECT_EQ(IntegrityOf(save), "ok") << c.name;
        EXPECT_EQ(engine::SqlitePreferenceStore(save).GetInt("HighScore"), 5) << c.name;
    }
}
