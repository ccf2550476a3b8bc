// Captures as files: the script's `shot FILE`, and the K key whose routine's count names each PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Screenshots.hpp"
#include "automation/ScriptRunner.hpp"
#include "common/SessionFixture.hpp"
#include "common/TempDir.hpp"
#include "config/Registry.hpp"
#include "engine/UrlOpener.hpp"
#include "engine/sdl/SdlBackend.hpp"

namespace {

// Runs a game session from script commands and checks the picture files it leaves. Start() wraps a
// scripted headless backend in a drawing one when asked, then builds the session and its runner.
// The `shot` command reaches the drawing backend through the runner's onShot callback, while the K
// key goes through a ScreenshotSaver. A test that draws must check IsSkipped() after Start(),
// since a skip there leaves no session or runner. The last tests check how ScreenshotFolder picks
// a folder from the environment.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

struct PngHeader {
    bool valid = false;
    int width = 0, height = 0;
};

// Reads just the first 24 bytes. A missing or shorter file gives the default header, with valid
// false. The sizes are filled in even when the signature is wrong, so valid has to be checked as
// well.
PngHeader ReadHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return {};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngHeader h;
    h.valid =
        std::equal(signature, signature + 8, b) && std::string(reinterpret_cast<char*>(b + 12), 4) == "IHDR";
    // Joins four bytes, highest first: a height of 320 is stored as 0, 0, 1, 64, which gives 256 +
    // 64. The bytes are unsigned, so values above 127 do not turn negative.
    const auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    h.width = be(16);
    h.height = be(20);
    return h;
}

class ScreenshotTest : public ::testing::Test {
  protected:
    // A drawn session when `render`, else a plain headless one.
    void Start(bool render) {
        SessionSettings settings;
        settings.configs = testing_support::SmallConfigs();
        settings.store = &store;
        auto scripted = std::make_unique<engine::HeadlessBackend>();
        scripted->SetScreen(kWidth, kHeight);
        // Taken before ownership moves on, so tests can still reach the scripted backend inside
        // the drawing one.
        headless = scripted.get();
        if (render) {
            try {
                settings.backend = engine::sdl::CreateRenderBackend(std::move(scripted));
            } catch (const std::exception& e) {
                // This leaves Start() but not the test that called it, and runner and session are
                // still null.
                GTEST_SKIP() << "no OpenGL ES 3 context here: " << e.what();
            }
            sdl = engine::sdl::Find(*settings.backend);
        } else {
            settings.backend = std::move(scripted);
        }
        session = std::make_unique<GameSession>(std::move(settings));
        runner = std::make_unique<ScriptRunner>(*session, out, out);
        // Without a drawing backend onShot stays unset, and `shot` is then a script error.
        if (sdl)
            runner->onShot = [this](const std::string& file) {
                // An empty string reports success; otherwise the text is the reason for the
                // failure.
                std::string why;
                return sdl->SaveScreenshot(file, &why) ? std::string() : why;
            };
    }

    void TearDown() override {
        // The saver and the runner were built on the session, so they go before it.
        saver.reset();
        runner.reset();
        session.reset();
    }

    engine::MemoryPreferenceStore store;
    // Borrowed, like sdl below: the session owns the backends, so neither pointer may be used once
    // it is reset.
    engine::HeadlessBackend* headless = nullptr;
    engine::sdl::SdlBackend* sdl = nullptr;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<ScreenshotSaver> saver;
    std::ostringstream out;
    testing_support::TempDir dir;
};

TEST_F(ScreenshotTest, ShotWritesThePngOfTheLastFrameIntoNewFolders) {
    Start(true);
    if (IsSkipped()) return;
    const auto file = dir / "a" / "b" / "frame.png";
    // Nothing drawn yet: nothing to write, and the script says so.
    EXPECT_THROW(runner->Execute("shot " + file.string()), ScriptError);
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_TRUE(runner->Execute("frames 2"));
    ASSERT_TRUE(runner->Execute("shot " + file.string()));
    const PngHeader h = ReadHeader(file);
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.width, kWidth);
    EXPECT_EQ(h.height, kHeight);
    // The scripted run is the headless one: the scripted backend is still the one the runner drives.
    EXPECT_EQ(session->engine().BackendAs<engine::HeadlessBackend>(), headless);
}

TEST_F(ScreenshotTest, AScriptedWindowNotesWhatItIsAskedToOpenAndStartsNothing) {
    Start(true);
    if (IsSkipped()) return;
    bool spawned = false;
    // The assignment is also the return value, so a call would both be noticed and look like a
    // successful start. The lambda refers to a local variable and has to be removed before the
    // test returns.
    engine::UrlOpener::SetSpawner([&](const std::vector<std::string>&) { return spawned = true; });
    auto& engine = session->engine();
    EXPECT_TRUE(engine.OpenUrl("https://example.org/hueblocks"));
    EXPECT_FALSE(engine.OpenUrl("file:///etc/passwd"));
    const auto page = std::filesystem::absolute(__FILE__);  // a regular file of the game's
    EXPECT_TRUE(engine.OpenFile(page));
    EXPECT_FALSE(engine.OpenFile("relative.md"));
    engine::UrlOpener::SetSpawner({});
    EXPECT_FALSE(spawned);
    // Just the two accepted requests are noted, in order, and the file appears as its plain path.
    EXPECT_EQ(headless->OpenedUrls(),
              (std::vector<std::string>{"https://example.org/hueblocks", page.string()}));
}

TEST_F(ScreenshotTest, ShotWithoutDrawnFramesIsAScriptFault) {
    Start(false);
    ASSERT_TRUE(runner->Execute("frames 2"));
    EXPECT_THROW(runner->Execute("shot " + (dir / "x.png").string()), ScriptError);
    // Leaving out the file name is a script error too.
    EXPECT_THROW(runner->Execute("shot"), ScriptError);
}

TEST_F(ScreenshotTest, EachKPressWritesOneNumberedPictureWhenItsRoutineEnds) {
    Start(true);
    if (IsSkipped()) return;
    saver = std::make_unique<ScreenshotSaver>(session->engine(), *sdl, dir.Path());
    runner->Frames(2);
    // Both presses overlap: the first routine ends at about 2.0 s and the second, pressed at 0.5
    // s, at about 2.5 s. The checks fall at about 1.7, 2.2 and 2.7 s.
    runner->Execute("key K");
    runner->Execute("seconds 0.5");
    runner->Execute("key K");
    runner->Execute("seconds 1.2");
    // The routine waits 2 s before it counts.
    EXPECT_FALSE(std::filesystem::exists(dir / "hueblocks-1.png"));
    runner->Execute("seconds 0.5");
    EXPECT_TRUE(ReadHeader(dir / "hueblocks-1.png").valid);
    EXPECT_FALSE(std::filesystem::exists(dir / "hueblocks-2.png"));
    runner->Execute("seconds 0.5");
    EXPECT_TRUE(ReadHeader(dir / "hueblocks-2.png").valid);
    // The stored count matches the number in the last file's name.
    EXPECT_EQ(Registry::ScreenshotIndex(), 2);
}

TEST(ScreenshotFolder, PicturesFolderWhenAbsoluteElseTheSaveFolder) {
    const char* before = std::getenv("XDG_PICTURES_DIR");
    // Copied because the setenv calls below may invalidate the pointer from getenv. Afterwards
    // `before` is only compared with null.
    const std::string saved = before ? before : "";
    const std::tuple<const char*, std::filesystem::path> cases[] = {
        {"/home/me/Pictures", "/home/me/Pictures/hueblocks"},
        {"Pictures", "/var/lib/game"},  // relative values are invalid in the freedesktop layout
        {"", "/var/lib/game"},
        {nullptr, "/var/lib/game"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value ? value : "(unset)");
        if (value)
            setenv("XDG_PICTURES_DIR", value, 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        // An absolute pictures folder gets a hueblocks subfolder, while the fallback is the save
        // file's own folder with nothing added.
        EXPECT_EQ(ScreenshotFolder("/var/lib/game/save.db"), expected);
    }
    EXPECT_EQ(ScreenshotFolder("save.db"), std::filesystem::path(".")) << "a bare file name saves beside it";
    if (before)
        setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");
}

// Without the variable, the folder is what `xdg-user-dir PICTURES` reads from user-dirs.dirs.
TEST(ScreenshotFolder, PicturesFolderFromUserDirsWhenTheVariableIsUnset) {
    testing_support::TempDir dir;
    // Keeps whether the variable was set beside its value, so that an empty one is not restored as
    // unset or the reverse.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return std::pair<std::string, bool>(v ? v : "", v != nullptr);
    };
    const auto home = keep("HOME"), config = keep("XDG_CONFIG_HOME"), pictures = keep("XDG_PICTURES_DIR");
    setenv("HOME", "/home/me", 1);
    // Points the lookup at the temporary folder, where each case writes its own user-dirs.dirs.
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    const std::tuple<const char*, std::filesystem::path> cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/me/Bilder/hueblocks"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/pics\"\n",
         "/srv/pics/hueblocks"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/var/lib/game"},  // only $HOME itself is expanded
        {"XDG_PICTURES_DIR=\"relative\"\n", "/var/lib/game"},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", "/var/lib/game"},
        {"", "/var/lib/game"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The temporary stream empties the old file and closes it at the end of this statement, so
        // the lookup reads this case's text in full.
        std::ofstream(dir / "user-dirs.dirs") << text;
        EXPECT_EQ(ScreenshotFolder("/var/lib/game/save.db"), expected);
    }
    // The checks above are EXPECTs, which carry on after a failure, so this loop still restores
    // the environment for later tests.
    for (const auto& [name, value] :
         {std::pair{"HOME", home}, {"XDG_CONFIG_HOME", config}, {"XDG_PICTURES_DIR", pictures}}) {
        if (value.second)
            setenv(name, value.first.c_str(), 1);
        else
            unsetenv(name);
    }
}

}  // namespace
