// Real windows on an X server without a window manager: the first window's fit, F11 there and back, the
// place and size a relaunch brings back, and the message when there is no display at all.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/ProgramRun.hpp"
#include "common/TempDir.hpp"
#include "common/VirtualDisplay.hpp"
#include "engine/desktop/SqlitePreferenceStore.hpp"
#include "engine/sdl/DeviceEvents.hpp"
#include "engine/sdl/SdlBackend.hpp"

namespace {

using testing_support::VirtualDisplay;

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

struct Ran {
    int code = -1;
    std::string output;
};

// Runs the game itself with `environment` (VAR=value words) and `args`, output and errors together.
Ran RunGame(const std::string& environment, const std::string& args) {
    const auto [code, output] =
        testing_support::RunCommandLine("env -u WAYLAND_DISPLAY -u HUEBLOCKS_ASSETS " + environment +
                                        " ASAN_OPTIONS=detect_leaks=0 '" + HB_HUEBLOCKS_EXE + "' " + args);
    return Ran{code, output};
}

class WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { display = new VirtualDisplay(kScreenWidth, kScreenHeight); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }

    void SetUp() override {
        if (!display->ok()) GTEST_SKIP() << "Xvfb is not installed (tools/bootstrap installs it)";
        if (const char* old = std::getenv("DISPLAY")) _oldDisplay = old;
        setenv("DISPLAY", display->Name().c_str(), 1);
    }
    void TearDown() override {
        window.reset();
        if (_oldDisplay)
            setenv("DISPLAY", _oldDisplay->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    void Open(engine::sdl::WindowSettings settings = {}) {
        settings.audio = false;
        window = engine::sdl::CreateBackend(settings);
        sdl = engine::sdl::Find(*window);
        Pump();
    }

    // Lets the X server and SDL settle what was asked of them.
    void Pump() {
        std::vector<engine::PlatformEvent> events;
        for (int i = 0; i < 10; ++i) {
            window->PollEvents(events);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void PressF11() {
        engine::sdl::PushFullscreenKeyPress();
        Pump();
    }

    VirtualDisplay::Geometry Geometry() const {
        const auto g = display->WindowGeometry("Hue Blocks");
        EXPECT_TRUE(g) << "the X server knows no window titled Hue Blocks";
        return g.value_or(VirtualDisplay::Geometry{});
    }

    static VirtualDisplay* display;
    std::unique_ptr<engine::Backend> window;
    engine::sdl::SdlBackend* sdl = nullptr;

  private:
    std::optional<std::string> _oldDisplay;
};

VirtualDisplay* WindowTest::display = nullptr;

TEST_F(WindowTest, FirstWindowIsTheLargestPortraitThatFitsTheScreen) {
    Open();
    const auto g = Geometry();
    // 90 % of 768 is 691; 9:16 of that is 388 wide.
    EXPECT_EQ(g.width, 388);
    EXPECT_EQ(g.height, 691);
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, kScreenWidth);
    EXPECT_LE(g.y + g.height, kScreenHeight);
    EXPECT_EQ(window->Screen().width, 388);
    EXPECT_EQ(window->Screen().height, 691);
}

TEST_F(WindowTest, F11GoesFullscreenAndBackWithoutAWindowManager) {
    Open();
    const auto before = Geometry();
    for (int round = 0; round < 2; ++round) {
        PressF11();
        const auto full = Geometry();
        EXPECT_EQ(full.x, 0);
        EXPECT_EQ(full.y, 0);
        EXPECT_EQ(full.width, kScreenWidth);
        EXPECT_EQ(full.height, kScreenHeight);
        // The game draws what the window really is, not a frame the window cannot show.
        EXPECT_EQ(window->Screen().width, kScreenWidth);
        EXPECT_EQ(window->Screen().height, kScreenHeight);
        ASSERT_TRUE(sdl->WindowPlacement());
        EXPECT_TRUE(sdl->WindowPlacement()->fullscreen);

        PressF11();
        const auto back = Geometry();
        EXPECT_EQ(back.x, before.x);
        EXPECT_EQ(back.y, before.y);
        EXPECT_EQ(back.width, before.width);
        EXPECT_EQ(back.height, before.height);
        EXPECT_EQ(window->Screen().width, before.width);
        EXPECT_FALSE(sdl->WindowPlacement()->fullscreen);
    }
}

TEST_F(WindowTest, WindowIsNeverSmallerThanItsLayoutNeeds) {
    engine::sdl::WindowSettings settings;
    settings.width = 200;
    settings.height = 150;
    Open(settings);
    const auto g = Geometry();
    EXPECT_GE(g.width, engine::kMinWindowWidth);
    EXPECT_GE(g.height, engine::kMinWindowHeight);
}

TEST_F(WindowTest, PlaceSizeAndFullscreenComeBackAfterARelaunch) {
    testing_support::TempDir dir;
    const auto save = dir / "save.db";
    const std::string env = "DISPLAY=" + display->Name() + " HOME=" + dir.Path().string() +
                            " XDG_DATA_HOME=" + (dir / "data").string();
    const std::string args = "--seconds 0.5 --save '" + save.string() + "'";

    // The first run fits the screen and leaves its place in the save.
    Ran first = RunGame(env, args);
    ASSERT_EQ(first.code, 0) << first.output;
    {
        engine::SqlitePreferenceStore store(save);
        EXPECT_EQ(store.GetInt("WindowWidth"), 388);
        EXPECT_EQ(store.GetInt("WindowHeight"), 691);
        EXPECT_EQ(store.GetInt("WindowFullscreen", -1), 0);
        // As though the player had moved and resized it.
        store.SetInt("WindowX", 40);
        store.SetInt("WindowY", 30);
        store.SetInt("WindowWidth", 300);
        store.SetInt("WindowHeight", 560);
    }
    Ran second = RunGame(env, args);
    ASSERT_EQ(second.code, 0) << second.output;
    {
        engine::SqlitePreferenceStore store(save);
        EXPECT_EQ(store.GetInt("WindowX"), 40);
        EXPECT_EQ(store.GetInt("WindowY"), 30);
        EXPECT_EQ(store.GetInt("WindowWidth"), 300);
        EXPECT_EQ(store.GetInt("WindowHeight"), 560);
    }
    // Fullscreen is remembered too, with the windowed place kept for F11; --windowed overrides it.
    Ran full = RunGame(env, args + " --fullscreen");
    ASSERT_EQ(full.code, 0) << full.output;
    Ran again = RunGame(env, args);
    ASSERT_EQ(again.code, 0) << again.output;
    {
        engine::SqlitePreferenceStore store(save);
        EXPECT_EQ(store.GetInt("WindowFullscreen"), 1);
        EXPECT_EQ(store.GetInt("WindowWidth"), 300);
        EXPECT_EQ(store.GetInt("WindowX"), 40);
    }
    Ran windowed = RunGame(env, args + " --windowed");
    ASSERT_EQ(windowed.code, 0) << windowed.output;
    engine::SqlitePreferenceStore store(save);
    EXPECT_EQ(store.GetInt("WindowFullscreen"), 0);

    // A place on a screen that is gone is not used.
    store.SetInt("WindowX", 5000);
    Ran gone = RunGame(env, args);
    ASSERT_EQ(gone.code, 0) << gone.output;
    engine::SqlitePreferenceStore after(save);
    EXPECT_LT(after.GetInt("WindowX"), kScreenWidth);
}

TEST_F(WindowTest, ControllerButtonsAndTheLeftStickArriveAsPadKeys) {
    Open();
    using engine::sdl::PadAxis;
    using engine::sdl::PadButton;
    engine::sdl::PushPadButton(PadButton::A, true);
    engine::sdl::PushPadButton(PadButton::A, false);
    engine::sdl::PushPadButton(PadButton::Start, true);
    engine::sdl::PushPadButton(PadButton::DpadLeft, true);
    // The stick presses past half way and lets go only back under a third: jitter around the middle of
    // its travel gives one press, not many.
    engine::sdl::PushPadAxis(PadAxis::LeftX, 20000);
    engine::sdl::PushPadAxis(PadAxis::LeftX, 14000);
    engine::sdl::PushPadAxis(PadAxis::LeftX, 20000);
    engine::sdl::PushPadAxis(PadAxis::LeftX, 0);
    engine::sdl::PushPadAxis(PadAxis::LeftY, -32768);

    std::vector<engine::PlatformEvent> events;
    window->PollEvents(events);
    std::vector<std::pair<engine::Key, bool>> keys;
    for (const auto& e : events)
        if (e.type == engine::PlatformEvent::Type::KeyDown || e.type == engine::PlatformEvent::Type::KeyUp)
            keys.emplace_back(e.key, e.type == engine::PlatformEvent::Type::KeyDown);
    using engine::Key;
    const std::vector<std::pair<Key, bool>> want = {
        {Key::PadA, true},     {Key::PadA, false},     {Key::PadStart, true}, {Key::PadLeft, true},
        {Key::PadRight, true}, {Key::PadRight, false}, {Key::PadUp, true}};
    EXPECT_EQ(keys, want);
}

// A drag keeps the block further from a finger than from a mouse, so each pointer event says which moved it;
// the mouse events SDL copies from a finger are left out, the finger's own arrive as touch.
TEST_F(WindowTest, PointerEventsSayWhetherAMouseOrAFingerMovedThem) {
    Open();
    engine::sdl::PushMouseButton(40, 60, true);
    engine::sdl::PushMouseButton(40, 60, false);
    engine::sdl::PushMouseButton(50, 70, true, true);
    engine::sdl::PushMouseButton(50, 70, false, true);
    engine::sdl::PushFinger(0.5f, 0.5f, true);
    engine::sdl::PushFinger(0.5f, 0.5f, false);

    std::vector<engine::PlatformEvent> events;
    window->PollEvents(events);
    using T = engine::PlatformEvent::Type;
    using engine::PointerKind;
    std::vector<std::pair<T, PointerKind>> pointer;
    for (const auto& e : events)
        // The X server's own pointer may move the mouse under the new window.
        if (e.type == T::PointerDown || e.type == T::PointerUp ||
            (e.type == T::PointerMove && e.pointer != PointerKind::Mouse))
            pointer.emplace_back(e.type, e.pointer);
    const std::vector<std::pair<T, PointerKind>> want = {
        {T::PointerDown, PointerKind::Mouse}, {T::PointerUp, PointerKind::Mouse},
        {T::PointerMove, PointerKind::Touch}, {T::PointerDown, PointerKind::Touch},
        {T::PointerMove, PointerKind::Touch}, {T::PointerUp, PointerKind::Touch}};
    EXPECT_EQ(pointer, want);
}

TEST(NoDisplay, SaysSoAndStopsInsteadOfRunningUnseen) {
    testing_support::TempDir dir;
    const Ran ran = RunGame("-u DISPLAY -u SDL_VIDEODRIVER HOME=" + dir.Path().string() +
                                " XDG_DATA_HOME=" + (dir / "data").string(),
                            "--seconds 5");
    EXPECT_EQ(ran.code, 2);
    EXPECT_NE(ran.output.find("no display found"), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("use --headless for scripted runs"), std::string::npos) << ran.output;
}

}  // namespace
