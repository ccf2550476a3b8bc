#include "app/Run.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/Report.hpp"
#include "app/Screenshots.hpp"
#include "app/WindowMemory.hpp"
#include "automation/Autoplayer.hpp"
#include "automation/InputRecording.hpp"
#include "automation/ScriptRunner.hpp"
#include "config/AssetError.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Time.hpp"
#include "engine/desktop/SaveLock.hpp"
#include "engine/desktop/SqlitePreferenceStore.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "game/GameSession.hpp"
#include "game/Schedule.hpp"

namespace {

std::filesystem::path SaveFile(const Options& options) {
    return options.save ? std::filesystem::path(*options.save) : engine::PreferenceStore::DefaultPath();
}

// Headless runs keep progress in memory unless a save file is named, so they never touch the player's. A
// save is the session's alone: a second game on it would write its own stale copy of the values back.
std::unique_ptr<engine::PreferenceStore> OpenStore(const Options& options,
                                                   std::unique_ptr<engine::SaveLock>& lock) {
    if (!options.save && options.headless) return std::make_unique<engine::MemoryPreferenceStore>();
    const auto file = SaveFile(options);
    lock = std::make_unique<engine::SaveLock>(file);
    if (lock->GetState() == engine::SaveLock::State::HeldByOther)
        throw std::runtime_error(file.string() +
                                 ": already running on this save; close the other game first");
    auto store = std::make_unique<engine::SqlitePreferenceStore>(file);
    // A scripted run is asked for its results: one it cannot keep fails at once instead of at the end.
    if (options.headless && !store->IsOpen())
        throw std::runtime_error(file.string() + ": cannot open the save");
    return store;
}

std::filesystem::path AssetFolder(const Options& options) {
    return options.assets.empty() ? GameSession::DefaultAssetFolder() : std::filesystem::path(options.assets);
}

// The window, or for --headless --render an offscreen surface drawing the scripted run; null: plain headless.
std::unique_ptr<engine::Backend> MakeBackend(const Options& options, engine::PreferenceStore& store) {
    if (options.headless && !options.render) return nullptr;
    engine::sdl::WindowSettings window;
    window.assets = AssetFolder(options);
    if (options.width > 0 && options.height > 0) {
        window.width = options.width;
        window.height = options.height;
    }
    if (!options.headless) {
        const RememberedWindow last = LoadWindowPlacement(store);
        // An explicit --size is a new start; otherwise the window comes back where it was left.
        if (window.width == 0) window.remembered = last.windowed;
        window.fullscreen = options.fullscreen.value_or(last.fullscreen);
        return engine::sdl::CreateBackend(window);
    }
    auto scripted = std::make_unique<engine::HeadlessBackend>();
    if (options.width > 0 && options.height > 0) scripted->SetScreen(options.width, options.height);
    return engine::sdl::CreateRenderBackend(std::move(scripted), window);
}

int PlaySession(const Options& options, GameSession& session, engine::sdl::SdlBackend* window,
                const std::optional<Recording>& replay, engine::PreferenceStore& store) {
    if (replay) {
        for (const auto& frame : replay->frames)
            ReplayFrame(session.engine(), frame);
        ScriptRunner runner(session, std::cout, std::cerr);
        runner.Execute("dump");
        return 0;
    }
    if (options.script) {
        ScriptRunner runner(session, std::cout, std::cerr);
        if (window)
            runner.onShot = [window](const std::string& file) {
                std::string why;
                return window->SaveScreenshot(file, &why) ? std::string() : why;
            };
        if (*options.script == "-") return runner.Run(std::cin, "<stdin>");
        std::ifstream file(*options.script);
        if (!file) {
            std::fprintf(stderr, "hueblocks: cannot read script %s\n", options.script->c_str());
            return 2;
        }
        return runner.Run(file, *options.script);
    }
    if (!options.headless) {
        // The window runs until it is closed, or for --seconds of real time.
        while (!session.engine().QuitRequested() &&
               (options.seconds <= 0 || engine::Time::UnscaledTime() < options.seconds))
            session.RunFrames(1);
        if (auto placement = window ? window->WindowPlacement() : std::nullopt)
            SaveWindowPlacement(store, *placement);
        return 0;
    }
    const int frames = options.seconds > 0 ? int(options.seconds * 60.0 + 0.5) : 60;
    if (options.autoplay) {
        ScriptRunner runner(session, std::cout, std::cerr);
        Autoplayer::Settings autoplay;
        autoplay.seed = options.seed.value_or(ScriptRunner::kHeadlessSeed);
        Autoplayer player(session, runner, autoplay);
        player.PlayFrames(frames);
        runner.Execute("dump");
        return 0;
    }
    for (int i = 0; i < frames && !session.engine().QuitRequested(); ++i)
        session.RunFrames(1);
    return 0;
}

int Play(const Options& options, engine::PreferenceStore& store) {
    std::optional<Recording> replay;
    if (options.replay) replay = LoadRecording(*options.replay);

    SessionSettings settings;
    settings.assets = AssetFolder(options);
    settings.store = &store;
    // A window deals a new game each run unless a seed is asked for; headless runs repeat.
    const unsigned defaultSeed = options.headless ? ScriptRunner::kHeadlessSeed : std::random_device{}();
    const unsigned seed = replay ? replay->seed : options.seed.value_or(defaultSeed);
    settings.seed = seed;
    settings.developmentBuild = options.dev;
    settings.showFps = options.dev;
    if (options.analytics) settings.analyticsFile = *options.analytics;
    settings.backend = MakeBackend(options, store);
    engine::sdl::SdlBackend* window = settings.backend ? engine::sdl::Find(*settings.backend) : nullptr;
    GameSession session(std::move(settings));
    std::unique_ptr<ScreenshotSaver> screenshots;
    if (window) {
        window->EnableDebugConsole(options.dev);
        // A scripted run writes into the player's folders only when it was given a save file of its own.
        if (!options.headless || options.save)
            screenshots = std::make_unique<ScreenshotSaver>(session.engine(), *window,
                                                            ScreenshotFolder(SaveFile(options)));
    }

    std::unique_ptr<InputRecorder> recorder;
    if (options.record) {
        recorder = std::make_unique<InputRecorder>(session.engine(), *options.record, seed);
        if (!recorder->ok()) {
            std::fprintf(stderr, "hueblocks: cannot write %s\n", options.record->c_str());
            return 2;
        }
    }
    const int code = PlaySession(options, session, window, replay, store);
    if (recorder && !recorder->Finish()) {
        std::fprintf(stderr, "hueblocks: recording %s not written: %s\n", options.record->c_str(),
                     std::strerror(errno));
        return 2;
    }
    return code;
}

}  // namespace

int Run(const Options& options) {
    if (options.printSchedule) {
        std::fputs(DescribeSchedule().c_str(), stdout);
        return 0;
    }
    if (options.report) return RunReport(options);
    if (std::error_code error; !std::filesystem::is_directory(AssetFolder(options), error)) {
        std::fprintf(stderr,
                     "hueblocks: no asset folder at %s; name one with --assets DIR or HUEBLOCKS_ASSETS=DIR\n",
                     AssetFolder(options).c_str());
        return 2;
    }
    try {
        std::unique_ptr<engine::SaveLock> lock;
        auto store = OpenStore(options, lock);
        int code = Play(options, *store);
        store->Save();
        // The store says which values it could not keep; the run must not pass for a saved one.
        if (store->WritesFailing() && code == 0) code = 2;
        return code;
    } catch (const engine::sdl::NoDisplay& e) {
        std::fprintf(stderr, "hueblocks: %s; use --headless for scripted runs\n", e.what());
        return 2;
    } catch (const AssetError& e) {
        std::fprintf(stderr, "hueblocks: %s\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "hueblocks: %s\n", e.what());
        return 2;
    }
}
