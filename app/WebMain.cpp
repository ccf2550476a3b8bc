// The browser program: the game on the page's canvas, progress in localStorage, and the headless automation
// interface (window.hueblocks, see web/hueblocks.js) for scripts run in the page.

#include <memory>
#include <sstream>

#include "automation/ScreenPoints.hpp"
#include "automation/ScriptRunner.hpp"
#include "automation/StateDump.hpp"
#include "config/AssetError.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/ShelfPreferenceStore.hpp"
#include "engine/Ui.hpp"
#include "engine/web/LocalStorageShelf.hpp"
#include "engine/web/PageHost.hpp"
#include "engine/web/WebBackend.hpp"
#include "game/GameSession.hpp"

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kStorePrefix = "hueblocks:";

struct Page {
    engine::web::LocalStorageShelf shelf;
    std::unique_ptr<engine::ShelfPreferenceStore> store;
    std::unique_ptr<GameSession> game;
    DumpCursor cursor;
    unsigned seed = 0;
    bool drawn = false;
    std::string reply;  // what the last call into the page handed back, alive until the next one
};

Page& ThePage() {
    static Page page;
    return page;
}

void StartGame() {
    Page& page = ThePage();
    page.store = std::make_unique<engine::ShelfPreferenceStore>(page.shelf, kStorePrefix);
    SessionSettings settings;
    settings.assets = kAssets;
    settings.store = page.store.get();
    settings.seed = page.seed;
    settings.backend = engine::web::CreateBackend({});
    page.game = std::make_unique<GameSession>(std::move(settings));
    page.cursor = DumpCursor{};
}

void StopGame() {
    Page& page = ThePage();
    page.game.reset();
    page.store.reset();
}

void Frame() {
    Page& page = ThePage();
    if (!page.game) return;
    try {
        page.game->RunFrames(1);
        if (!page.drawn) engine::web::TellPageFirstFrame();
        page.drawn = true;
    } catch (const std::exception& e) {
        page.game.reset();
        engine::web::TellPageFailed(e.what());
    }
}

const char* Reply(const nlohmann::json& value) {
    Page& page = ThePage();
    page.reply = value.dump();
    return page.reply.c_str();
}

}  // namespace

extern "C" {

// Runs an automation script as `hueblocks --headless --script` would: its own game with the given seed and
// the packed assets, its progress in memory or, with `onPageStore`, in the page's own saved progress (as
// `--save` does). The page's game stops meanwhile and starts again afterwards from its saved progress.
// Returns {"code", "out", "err"}: the exit code, the dump lines, the messages.
HB_PAGE_EXPORT const char* hb_run_script(const char* text, unsigned seed, int onPageStore) {
    StopGame();
    Page& page = ThePage();
    nlohmann::json result;
    std::ostringstream out, err;
    try {
        std::unique_ptr<engine::PreferenceStore> store;
        if (onPageStore)
            store = std::make_unique<engine::ShelfPreferenceStore>(page.shelf, kStorePrefix);
        else
            store = std::make_unique<engine::MemoryPreferenceStore>();
        SessionSettings settings;
        settings.assets = kAssets;
        settings.store = store.get();
        settings.seed = seed;
        GameSession session(std::move(settings));
        ScriptRunner runner(session, out, err);
        std::istringstream script(text);
        result["code"] = runner.Run(script, "<page>");
    } catch (const std::exception& e) {
        err << "hueblocks: " << e.what() << "\n";
        result["code"] = 2;
    }
    result["out"] = out.str();
    result["err"] = err.str();
    try {
        StartGame();
    } catch (const std::exception& e) {
        engine::web::TellPageFailed(e.what());
    }
    return Reply(result);
}

// The page's game as a `dump` line would show it; null before it runs.
HB_PAGE_EXPORT const char* hb_dump() {
    Page& page = ThePage();
    if (!page.game) return Reply(nullptr);
    return Reply(DumpState(*page.game, page.cursor));
}

// Canvas pixels (origin bottom-left) of the main block and of where a drag must end for it to land on cell
// (x, y); null when there is no block or no such tile.
HB_PAGE_EXPORT const char* hb_drag_points(int x, int y) {
    Page& page = ThePage();
    if (!page.game) return Reply(nullptr);
    try {
        const Float2 from = MainBlockScreen(*page.game);
        const Float2 to = DragTargetFor(*page.game, {x, y});
        return Reply({{"from", {from.x, from.y}}, {"to", {to.x, to.y}}});
    } catch (const ScriptError&) {
        return Reply(nullptr);
    }
}

// Canvas pixels (origin bottom-left) of the centre of the visible UI control `name`; null when none is shown.
HB_PAGE_EXPORT const char* hb_control_point(const char* name) {
    Page& page = ThePage();
    if (!page.game) return Reply(nullptr);
    const auto centre = engine::Ui::FindControl(name);
    if (!centre) return Reply(nullptr);
    return Reply({centre->x, centre->y});
}

// Keys of stored values the page's store set aside when it opened.
HB_PAGE_EXPORT const char* hb_set_aside() {
    Page& page = ThePage();
    return Reply(page.store ? nlohmann::json(page.store->SetAside()) : nlohmann::json::array());
}
}

int main() {
    Page& page = ThePage();
    page.seed = engine::web::PageSeed();
    try {
        StartGame();
    } catch (const std::exception& e) {
        engine::web::TellPageFailed(e.what());
        return 0;
    }
    engine::web::RunFrameLoop(Frame);
    return 0;
}
