/*
 * Collects the running game's state into one JSON object that scripts can read and compare.
 * DumpState is the entry point: it reads single values from the session's contexts, probes, engine
 * and store, and hands the longer sections to the helpers above it. Values that may be absent are
 * tested before they are read and mostly become null, so the top-level keys are the same in every
 * dump. Lists of tiles and offered blocks are sorted, which keeps their order independent of how
 * the entity groups store them. The caller's cursor carries over between calls and decides which
 * sounds count as new.
 */
#include "automation/StateDump.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "config/EnumNames.hpp"
#include "config/LevelConfig.hpp"
#include "config/Registry.hpp"
#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Analytics.hpp"
#include "engine/Engine.hpp"
#include "engine/Haptics.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/Time.hpp"
#include "engine/Ui.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/GameSession.hpp"
#include "game/SessionProbes.hpp"

using nlohmann::json;

namespace {

// Looked up by the stage's integer value, so the order here must match the enum: value 2 gives
// "LevelEnd". Reordering either one alone would mislabel stages without any error.
constexpr std::array<std::string_view, 6> kStageNames = {"MainMenu", "GameStage",      "LevelEnd",
                                                         "Restart",  "FinishComplete", "FinishFail"};
constexpr std::array<std::string_view, 3> kBoosterNames = {"ColorfulPaint", "Hammer", "ChangeSlots"};
// Indexed by the number the shownPanel probe returns, so position matters here too.
constexpr std::array<std::string_view, 4> kPanelNames = {"MainMenu", "PlayPanel", "LevelComplete",
                                                         "LevelFail"};

// Turns an index into its name, or null when it falls outside the table. With the four panel
// names, 3 gives "LevelFail" while 4 and -1 both give null.
template <std::size_t N>
json NameOrNull(const std::array<std::string_view, N>& names, int value) {
    // N is cast to int so that the comparison stays signed; compared as unsigned, a negative value
    // would turn into a huge one.
    if (value < 0 || value >= int(N)) return nullptr;
    return std::string(names[std::size_t(value)]);
}

json Vec(const Int2& v) {
    return json::array({v.x, v.y});
}
json Vec(const Int3& v) {
    return json::array({v.x, v.y, v.z});
}
json Vec(const Float3& v) {
    return json::array({v.x, v.y, v.z});
}
json Vec(const Color& v) {
    return json::array({v.r, v.g, v.b, v.a});
}

// Stored keys and whether they hold text.
struct StoredKey {
    const char* key;
    bool text;
};
// A key shows up in the dump's registry section only if it has a row here. The flag picks the
// getter, GetString for true and GetInt for false, so it must match how the value is stored.
constexpr StoredKey kKeys[] = {{Registry::CoinCountKey, false},
                               {Registry::LevelNoKey, false},
                               {Registry::StageNoKey, false},
                               {Registry::HighScoreKey, false},
                               {Registry::SoundKey, false},
                               {Registry::VibrationKey, false},
                               {Registry::HammerBoosterCountKey, false},
                               {Registry::ColorfulBoosterCountKey, false},
                               {Registry::ColorRefInfoPanelShowedKey, false},
                               {Registry::BlackBlockTutorialShowedKey, false},
                               {Registry::PlacementTutorialKey, false},
                               {Registry::MergeTutorialKey, false},
                               {Registry::Merge2TutorialKey, false},
                               {Registry::ColorSumTutorialKey, false},
                               {Registry::HammerBoosterTutorialKey, false},
                               {Registry::BrushBoosterTutorialKey, false},
                               {Registry::ScreenShotIndexKey, false},
                               {Registry::IncrementalButtonLevelKey, true},
                               {Registry::RandomLevelsKey, true}};

// Lists entities that have a Tile but no BlockColor and are not destroyed. A cube lying on a tile
// is not an entry of its own; it is looked up by position and nested under its tile.
json Tiles(Contexts& contexts, const SessionProbes& probes) {
    std::vector<GameEntity*> tiles;
    for (auto* e : contexts.game
                       .GetGroup(GameMatcher::AllOf({GameMatcher::Tile()})
                                     .NoneOf({GameMatcher::BlockColor(), GameMatcher::Destroyed()}))
                       .entities())
        tiles.push_back(static_cast<GameEntity*>(e));
    // Sorts row by row, y first and then x, so (5,0) comes before (0,1). The sort works on the
    // local vector of pointers, not on the group.
    std::sort(tiles.begin(), tiles.end(), [](GameEntity* a, GameEntity* b) {
        auto pa = a->tile().Position, pb = b->tile().Position;
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    json out = json::array();
    for (auto* tile : tiles) {
        const Int2 p = tile->tile().Position;
        json t = {{"x", p.x},
                  {"y", p.y},
                  {"empty", tile->isEmpty()},
                  {"wooden", tile->isWooden()},
                  {"locked", tile->isLocked()}};
        // Both branches have to be json for the conditional to compile, hence json(nullptr) rather
        // than a bare nullptr. The same pattern recurs below.
        t["target"] = tile->hasTarget()
                          ? json{{"type", std::string(NameOf(TargetTypeNames, tile->target().Type))},
                                 {"value", tile->target().OpeningValue}}
                          : json(nullptr);
        // Without a tileGlow probe both flags read false, which looks the same as a tile that is
        // not glowing.
        auto glow = probes.tileGlow ? probes.tileGlow(tile) : std::pair<bool, bool>{false, false};
        t["glow"] = glow.first;
        t["glowRed"] = glow.second;
        auto* cube = contexts.GetEntityWithBlockInTile(p);
        t["cube"] = cube ? json{{"color", Vec(cube->blockColor().Value)}, {"rainbow", cube->isRainbow()}}
                         : json(nullptr);
        out.push_back(std::move(t));
    }
    return out;
}

// Lists the coloured blocks that have no Tile component, the counterpart of the filter in Tiles.
json Offered(Contexts& contexts) {
    json out = json::array();
    auto& group = contexts.game.GetGroup(GameMatcher::AllOf({GameMatcher::BlockColor()})
                                             .NoneOf({GameMatcher::Tile(), GameMatcher::Destroyed()}));
    std::vector<GameEntity*> blocks;
    for (auto* e : group.entities())
        blocks.push_back(static_cast<GameEntity*>(e));
    // Oldest block first, by creation index.
    std::sort(blocks.begin(), blocks.end(),
              [](GameEntity* a, GameEntity* b) { return a->CreationIndex() < b->CreationIndex(); });
    for (auto* block : blocks) {
        json shape = json::array();
        // A block without a group keeps an empty shape array, whereas a missing position or scale
        // becomes null.
        if (block->hasBlockGroup())
            for (const auto& o : block->blockGroup().Positions)
                shape.push_back(Vec(o));
        out.push_back({{"main", block->isMainBlock()},
                       {"color", Vec(block->blockColor().Value)},
                       {"rainbow", block->isRainbow()},
                       {"shape", shape},
                       {"position", block->hasPosition() ? Vec(block->position().Value) : json(nullptr)},
                       {"scale", block->hasScale() ? Vec(block->scale().Value) : json(nullptr)}});
    }
    return out;
}

json Tutorial(Contexts& contexts) {
    auto& game = contexts.game;
    json t;
    // Null covers two cases, no config component and a component holding a null pointer, so one
    // test below is enough.
    const ITutorialConfig* config =
        contexts.config.hasTutorialConfig() ? contexts.config.tutorialConfig().value : nullptr;
    // HasTutorial is asked first, and the active step is read only when it says yes.
    t["type"] = config && config->HasTutorial()
                    ? json(std::string(NameOf(TutorialTypeNames, config->GetActiveTutorialStep().Type)))
                    : json(nullptr);
    t["completed"] = game.isTutorialCompleted();
    t["placed"] = game.hasPlacedBlockCount() ? json(game.placedBlockCount().Value) : json(nullptr);
    if (game.hasTutorialHand()) {
        const auto& hand = game.tutorialHand();
        t["hand"] = {{"show", hand.Show}, {"start", Vec(hand.StartPosition)}, {"end", Vec(hand.EndPosition)}};
    } else {
        t["hand"] = nullptr;
    }
    return t;
}

// Converts all events the recording sink holds, in their stored order. The cursor plays no part,
// so an event appears again in later dumps for as long as the sink keeps it.
json AnalyticsEvents(const SessionProbes& probes) {
    json out = json::array();
    if (!probes.analytics) return out;
    for (const auto& e : probes.analytics->events) {
        switch (e.kind) {
            case engine::RecordingAnalyticsSink::Kind::Started:
                out.push_back({{"event", "level_started"}, {"level", e.levelNumber}});
                break;
            case engine::RecordingAnalyticsSink::Kind::Completed:
                out.push_back({{"event", "level_completed"}});
                break;
            case engine::RecordingAnalyticsSink::Kind::Failed:
                out.push_back({{"event", "level_failed"},
                               {"reason", e.reason},
                               {"completion", engine::ShortestDouble(e.completion)}});
                break;
        }
    }
    return out;
}

// Interface objects scripts check by name: each shown one's screen rectangle (its size is 0 while it is
// scaled away), null while hidden.
constexpr const char* kControlNames[] = {
    "hammer",         "brush",          "switch",       "colorinfo",     "colorinfoBadge",
    "colorinfoClose", "ColorInfoPanel", "TutorialCard", "TutorialArrow", "boosterInfoClose"};

json Controls() {
    json out = json::object();
    for (const char* name : kControlNames) {
        const auto corners = engine::Ui::FindControlCorners(name);
        if (!corners) {
            out[name] = nullptr;
            continue;
        }
        // Corners 0 and 2 are taken as opposite ends of the rectangle, and x and y give its
        // centre, not a corner. Low (10,20) and high (50,40) give x 30, y 30, w 40, h 20.
        const engine::Float2 low = (*corners)[0];
        const engine::Float2 high = (*corners)[2];
        out[name] = {{"x", (low.x + high.x) / 2.0f},
                     {"y", (low.y + high.y) / 2.0f},
                     {"w", high.x - low.x},
                     {"h", high.y - low.y}};
    }
    return out;
}

}  // namespace

// Advances cursor.soundsSeen as a side effect, so a second call with the same cursor lists no
// sounds unless more have played. Use one cursor per reader that needs the full sequence.
json DumpState(GameSession& session, DumpCursor& cursor) {
    auto& contexts = session.contexts();
    auto& game = contexts.game;
    const auto& probes = session.probes();
    // nlohmann::json keeps object keys sorted by name, so the order of the assignments below does
    // not affect the output.
    json d;
    d["frame"] = engine::Time::FrameCount();
    d["time"] = engine::Time::CurrentTime();
    d["stage"] = contexts.level.hasLevelStage()
                     ? NameOrNull(kStageNames, int(contexts.level.levelStage().Stage))
                     : json(nullptr);
    // Probes are optional callbacks: an unset shownPanel gives null, an unset paused gives false.
    d["panel"] = probes.shownPanel ? NameOrNull(kPanelNames, probes.shownPanel()) : json(nullptr);
    d["paused"] = probes.paused ? probes.paused() : false;
    if (contexts.input.hasBoardCursor()) {
        const auto& c = contexts.input.boardCursor();
        d["cursor"] = {{"visible", c.Visible}, {"cell", Vec(c.Position)}, {"holding", c.Holding}};
    } else {
        // Keeps the same three keys when there is no board cursor, so readers need no separate
        // case.
        d["cursor"] = {{"visible", false}, {"cell", nullptr}, {"holding", false}};
    }
    d["level"] = contexts.data.hasLevelNumber() ? json(contexts.data.levelNumber().Number) : json(nullptr);
    d["score"] = game.hasScore() ? json(game.score().Value) : json(nullptr);
    const ILevelConfig* level =
        contexts.config.hasLevelConfig() ? contexts.config.levelConfig().value : nullptr;
    d["targetScore"] = level ? json(level->TargetScore()) : json(nullptr);
    d["coins"] = contexts.data.hasCurrency() ? json(contexts.data.currency().Count) : json(nullptr);
    // Stays an empty array without a combo colour, while the counter and timer beside it become
    // null.
    json colors = json::array();
    if (game.hasComboColor())
        for (const auto& c : game.comboColor().Colors)
            colors.push_back(Vec(c));
    d["combo"] = {{"counter", game.hasComboCounter() ? json(game.comboCounter().Value) : json(nullptr)},
                  {"timer", game.hasComboTimer() ? json(game.comboTimer().Value) : json(nullptr)},
                  {"colors", colors}};
    d["boosters"] = {{"Hammer", Registry::HammerBoosterCount()},
                     {"ColorfulPaint", Registry::ColorfulBoosterCount()}};
    d["boosterUse"] =
        game.hasBoosterUse() ? NameOrNull(kBoosterNames, int(game.boosterUse().BoosterType)) : json(nullptr);
    d["inputInterrupted"] = game.isInputInterruption();
    d["levelCompleted"] = game.isLevelCompleted();
    d["lastEmptyTile"] = game.hasLastEmptyTile() ? Vec(game.lastEmptyTile().Position) : json(nullptr);
    d["grid"] = level ? json{{"x", level->GridSize().x}, {"y", level->GridSize().y}} : json(nullptr);
    d["tiles"] = Tiles(contexts, probes);
    d["offered"] = Offered(contexts);
    d["tutorial"] = Tutorial(contexts);
    d["controls"] = Controls();
    // Toasts are listed in the group's own order, without the sorting tiles and blocks get.
    json toasts = json::array();
    for (auto* e :
         game.GetGroup(GameMatcher::AllOf({GameMatcher::ToastText()}).NoneOf({GameMatcher::Destroyed()}))
             .entities())
        toasts.push_back(static_cast<GameEntity*>(e)->toastText().Text);
    d["toasts"] = toasts;
    d["analytics"] = AnalyticsEvents(probes);
    json haptics = json::array();
    if (probes.haptics)
        for (auto preset : probes.haptics->played)
            haptics.push_back(std::string(engine::PresetName(preset)));
    d["haptics"] = haptics;
    json sounds = json::array();
    // With any other backend the list stays empty and the cursor does not move.
    if (auto* headless = session.engine().BackendAs<engine::HeadlessBackend>()) {
        const auto& played = headless->PlayedAudio();
        // The total counts every sound played, while the list holds only the latest ones, so first
        // is the running number of played[0]. With a total of 300 and 256 entries kept, first is
        // 44. A cursor at 290 then reads played[246] to played[255]; a cursor at 10 starts at 44,
        // and sounds 10 to 43 are not reported.
        const std::size_t total = headless->PlayedAudioTotal(), first = total - played.size();
        for (std::size_t n = std::max(cursor.soundsSeen, first); n < total; ++n)
            sounds.push_back(std::string(played[n - first].clip));
        cursor.soundsSeen = total;
    }
    d["sounds"] = sounds;
    json urls = json::array();
    // Unlike sounds, this copies the backend's whole list on each dump.
    if (auto* headless = session.engine().BackendAs<engine::HeadlessBackend>()) urls = headless->OpenedUrls();
    d["openedUrls"] = urls;
    d["progressNotSaved"] = session.store().WritesFailing();
    json registry = json::object();
    auto& store = session.store();
    for (const auto& k : kKeys) {
        // Checking for the key first lets a reader tell a value never stored, shown as null, from
        // a stored 0 or empty text.
        if (!store.HasKey(k.key)) {
            registry[k.key] = nullptr;
        } else if (k.text) {
            registry[k.key] = store.GetString(k.key);
        } else {
            registry[k.key] = store.GetInt(k.key);
        }
    }
    d["registry"] = registry;
    return d;
}
