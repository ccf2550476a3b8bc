/*
 * Carries out script commands on a game session, feeding input to the headless backend and running
 * frames so that the game can react. Run reads lines and hands them to Execute, which parses one
 * and calls the matching gesture, dump or check. Gestures are built from Press, Move and Release,
 * which set the pointer through SetPointer and then run one frame. The dump cursor and the line
 * number last from one command to the next, so the order of the lines matters.
 */
#include "automation/ScriptRunner.hpp"

#include <istream>
#include <ostream>

#include "automation/Autoplayer.hpp"
#include "automation/JsonPath.hpp"
#include "automation/ScreenPoints.hpp"
#include "config/GameConfig.hpp"
#include "core/JsonText.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Camera.hpp"
#include "engine/DebugConsole.hpp"
#include "engine/Engine.hpp"
#include "engine/Physics.hpp"
#include "engine/Tween.hpp"
#include "engine/Ui.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/GameSession.hpp"

namespace {

// Stored texts (the save's) and script words may hold bytes that are not UTF-8: shown replaced, never thrown.
std::string Printed(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

ScriptRunner::ScriptRunner(GameSession& session, std::ostream& out, std::ostream& err)
    : _session(session),
      _headless(session.engine().BackendAs<engine::HeadlessBackend>()),
      _out(out),
      _err(err) {
    // Settled once here, so the later uses of the backend pointer need no check.
    if (!_headless) throw std::logic_error("scripts drive the headless backend");
}

int ScriptRunner::Run(std::istream& script, const std::string& scriptName) {
    std::string line;
    _lineNumber = 0;
    while (std::getline(script, line)) {
        // Counts blank and comment lines too, so the number in a message matches the script file.
        ++_lineNumber;
        try {
            // The first failed expectation or script fault ends the run, and later lines are not
            // read. Exceptions other than ScriptError pass through to the caller.
            if (!Execute(line)) return 1;
        } catch (const ScriptError& e) {
            _err << scriptName << ":" << _lineNumber << ": " << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}

bool ScriptRunner::Execute(const std::string& raw) {
    using Kind = ScriptCommand::Kind;
    const ScriptCommand c = ParseScriptLine(raw);
    switch (c.kind) {
        case Kind::Empty:
            break;
        case Kind::Frames:
            Frames(c.count);
            break;
        case Kind::Settle:
            Settle();
            break;
        case Kind::Press:
            Press(c.point);
            break;
        case Kind::Move:
            Move(c.point);
            break;
        case Kind::Release:
            Release(c.point);
            break;
        case Kind::Drag:
            Drag(c.cell);
            break;
        case Kind::Tap:
            Tap(c.cell);
            break;
        case Kind::Click:
            Click(c.name);
            break;
        case Kind::Debug: {
            auto& console = engine::DebugConsole::Global();
            const auto* entry = console.Find(c.name);
            if (!entry) throw ScriptError("unknown debug option '" + json_text::Excerpt(c.name) + "'");
            // The parser cannot know which options take a value, so that is checked here: a
            // property must have one, other entries must not.
            if (entry->kind == engine::DebugConsole::Kind::Property) {
                if (c.value.empty()) throw ScriptError("debug " + c.name + " needs a value");
                if (!console.SetFromText(c.name, c.value))
                    throw ScriptError("expected a whole number, got '" + json_text::Excerpt(c.value) + "'");
            } else {
                if (!c.value.empty()) throw ScriptError("debug " + c.name + " takes no value");
                console.Run(c.name);
            }
            break;
        }
        case Kind::Key:
            _headless->PressKey(c.key);
            // The key is handed over before the frame runs, so that this frame can act on it.
            Frames(1);
            break;
        case Kind::Autoplay: {
            Autoplayer player(_session, *this);
            // The frame budget grows with the request: 10 moves may take 36000 frames.
            player.PlayMoves(c.count, long(c.count) * kMaxFramesPerAutoplayMove);
            break;
        }
        case Kind::Shot:
            if (!onShot) throw ScriptError("shot needs drawn frames: run with --render");
            if (const std::string why = onShot(c.name); !why.empty())
                throw ScriptError("shot " + json_text::Excerpt(c.name) + " was not written: " + why);
            break;
        case Kind::Dump:
            // Flushed, so whoever reads a pipe sees each dump when it is made.
            _out << Printed(DumpState(_session, _cursor)) << "\n" << std::flush;
            break;
        case Kind::Expect:
            return Expect(c, raw);
    }
    return true;
}

// Looks the path up in a fresh dump and compares by the operator. A path that leads nowhere
// satisfies `!=` and fails the other three as an unmet expectation, exit code 1. An order
// comparison on a value that is not a number is a script fault instead, exit code 2.
bool ScriptRunner::Expect(const ScriptCommand& c, const std::string& line) {
    const std::string& op = c.value;
    const nlohmann::json& expected = c.expected;
    DumpCursor peek = _cursor;  // an expectation does not use up the sounds a later dump reports
    auto actual = Lookup(DumpState(_session, peek), c.name);
    bool ok;
    if (!actual) {
        ok = op == "!=";
    } else if (op == "==") {
        ok = *actual == expected;
    } else if (op == "!=") {
        ok = *actual != expected;
    } else {
        if (!actual->is_number() || !expected.is_number())
            throw ScriptError("'" + op + "' compares numbers only");
        // Both sides go through double, so whole numbers and fractions can be compared with each
        // other.
        double a = actual->get<double>(), e = expected.get<double>();
        ok = op == ">=" ? a >= e : a <= e;
    }
    if (!ok) {
        _err << "line " << _lineNumber << ": expectation failed: " << json_text::Excerpt(line, 200)
             << "\n  actual:   "
             << (actual ? json_text::Excerpt(Printed(*actual), 4000) : std::string("(no such field)"))
             << "\n  expected: " << op << " " << json_text::Excerpt(Printed(expected), 4000) << "\n";
    }
    return ok;
}

// Changes the pointer without running a frame. Press, Move and Release all come through here, so
// onPointer hears of their changes before the frame that uses them.
void ScriptRunner::SetPointer(Float2 screen, bool down) {
    _headless->SetPointer(screen.x, screen.y, down);
    if (onPointer) onPointer(screen.x, screen.y, down);
}

void ScriptRunner::Frames(int count) {
    _session.RunFrames(count);
}

void ScriptRunner::Press(Float2 screen) {
    SetPointer(screen, true);
    // Gives the press a frame of its own before a following Move or Release replaces the pointer
    // state.
    Frames(1);
}

void ScriptRunner::Move(Float2 screen) {
    SetPointer(screen, true);
    Frames(1);
}

void ScriptRunner::Release(Float2 screen) {
    SetPointer(screen, false);
    Frames(1);
}

Float2 ScriptRunner::ScreenOf(const Float3& world) const {
    return ScreenOfWorld(world);
}

Float2 ScriptRunner::DragTargetFor(Int2 cell) const {
    // The leading `::` is needed: the member of the same name hides the free function in this
    // scope.
    return ::DragTargetFor(_session, cell);
}

void ScriptRunner::Drag(Int2 cell) {
    // Both ends are worked out before the press, while the block still rests in its slot; a
    // missing block or tile thus throws with the pointer untouched.
    const Float2 from = MainBlockScreen(_session);
    const Float2 to = DragTargetFor(cell);
    Press(from);
    // Ten even steps, the last on the target: from x 100 to x 300, step 3 is at 160. With the
    // press and the release, a drag takes 12 frames.
    for (int i = 1; i <= 10; ++i)
        Move(from + (to - from) * (float(i) / 10.0f));
    Release(to);
}

void ScriptRunner::Tap(Int2 cell) {
    auto* tile = _session.contexts().GetEntityWithTilePosition(cell);
    if (!tile || !tile->hasPosition())
        throw ScriptError("no tile at cell " + std::to_string(cell.x) + " " + std::to_string(cell.y));
    // Worked out once, so press and release fall on the same pixel even if the tile moves in
    // between.
    const Float2 at = ScreenOf(tile->position().Value);
    Press(at);
    Release(at);
}

void ScriptRunner::Click(const std::string& control) {
    auto centre = engine::Ui::FindControl(control);
    if (!centre) throw ScriptError("no visible control named '" + json_text::Excerpt(control) + "'");
    Press({centre->x, centre->y});
    Release({centre->x, centre->y});
}

// Runs frames until nothing is pending and returns how many it took, 0 when the game was already
// at rest. After kMaxSettleFrames, 1200 frames, it gives up without an error, so that count can
// mean the game is still busy.
int ScriptRunner::Settle() {
    auto& game = _session.contexts().game;
    auto& tweens = _session.engine().GetTweens();
    auto& input = _session.contexts().input;
    auto pending = [&] {
        // Keys and pad give their pointer samples one a frame; the last may still be on its way.
        if (input.hasBoardCursor() && input.boardCursor().Pending > 0) return true;
        // One entity left in one of these groups is enough to keep waiting.
        for (const auto* m : {&GameMatcher::DoMove(), &GameMatcher::DoScale(), &GameMatcher::DoShake(),
                              &GameMatcher::DoAction(), &GameMatcher::DelayedDestroy()}) {
            if (game.GetGroup(*m).count() > 0) return true;
        }
        return tweens.FiniteActiveCount() > 0;
    };
    int frames = 0;
    while (frames < kMaxSettleFrames && pending()) {
        Frames(1);
        ++frames;
    }
    return frames;
}
