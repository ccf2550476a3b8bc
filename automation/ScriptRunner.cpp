#include "automation/ScriptRunner.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "automation/Autoplayer.hpp"
#include "automation/JsonPath.hpp"
#include "automation/ScreenPoints.hpp"
#include "config/GameConfig.hpp"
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

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

template <class T>
T Number(const std::string& text, const char* what) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw ScriptError(std::string("expected ") + what + ", got '" + text + "'");
    }
    return value;
}

// Every build reads numbers the same way: the browser's libc++ has no floating-point from_chars, so floats go
// through strtof (correctly rounded in glibc and musl alike), held to the strictness of from_chars: no
// leading sign other than '-', no spaces, no hexadecimal, nothing left over, finite.
float Float(const std::string& text, const char* what) {
    auto bad = [&] { return ScriptError(std::string("expected ") + what + ", got '" + text + "'"); };
    const std::size_t digits = text.find_first_not_of('-') == 1 ? 1 : 0;
    if (text.empty() || text.find_first_not_of("0123456789.eE-+") != std::string::npos ||
        ((text[digits] < '0' || text[digits] > '9') && text[digits] != '.'))
        throw bad();
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) throw bad();
    return value;
}

void Arity(const std::vector<std::string>& w, std::size_t min, std::size_t max, const char* usage) {
    if (w.size() < min || w.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

engine::Key KeyNamed(const std::string& name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return engine::Key(int(engine::Key::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return engine::Key(int(engine::Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return engine::Key(int(engine::Key::Alpha0) + (name[0] - '0'));
    static const std::pair<const char*, engine::Key> named[] = {
        {"Space", engine::Key::Space},   {"Return", engine::Key::Return},
        {"Escape", engine::Key::Escape}, {"Backspace", engine::Key::Backspace},
        {"Tab", engine::Key::Tab},       {"BackQuote", engine::Key::BackQuote},
        {"F11", engine::Key::F11}};
    for (auto [n, k] : named)
        if (name == n) return k;
    throw ScriptError("unknown key '" + name + "'");
}

nlohmann::json ParseValue(const std::string& text) {
    auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded()) return parsed;
    return text;  // a bare word compares as a string: `expect stage == GameStage`
}

}  // namespace

ScriptRunner::ScriptRunner(GameSession& session, std::ostream& out, std::ostream& err)
    : _session(session),
      _headless(session.engine().BackendAs<engine::HeadlessBackend>()),
      _out(out),
      _err(err) {
    if (!_headless) throw std::logic_error("scripts drive the headless backend");
}

int ScriptRunner::Run(std::istream& script, const std::string& scriptName) {
    std::string line;
    _lineNumber = 0;
    while (std::getline(script, line)) {
        ++_lineNumber;
        try {
            if (!Execute(line)) return 1;
        } catch (const ScriptError& e) {
            _err << scriptName << ":" << _lineNumber << ": " << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}

bool ScriptRunner::Execute(const std::string& raw) {
    std::string line = raw.substr(0, raw.find('#'));
    auto w = Words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    if (cmd == "frames") {
        Arity(w, 2, 2, "frames N");
        int n = Number<int>(w[1], "a frame count");
        if (n < 0) throw ScriptError("frames needs a count of 0 or more");
        Frames(n);
    } else if (cmd == "seconds") {
        Arity(w, 2, 2, "seconds S");
        float s = Float(w[1], "seconds");
        if (s < 0) throw ScriptError("seconds needs 0 or more");
        Frames(int(std::lround(double(s) * 60.0)));
    } else if (cmd == "settle") {
        Arity(w, 1, 1, "settle");
        Settle();
    } else if (cmd == "press" || cmd == "move" || cmd == "release") {
        Arity(w, 3, 3, "press|move|release X Y");
        Float2 p{Float(w[1], "X"), Float(w[2], "Y")};
        if (cmd == "press") Press(p);
        if (cmd == "move") Move(p);
        if (cmd == "release") Release(p);
    } else if (cmd == "drag" || cmd == "tap") {
        Arity(w, 3, 3, "drag|tap CX CY");
        Int2 cell{Number<int>(w[1], "a column"), Number<int>(w[2], "a row")};
        if (cmd == "drag") Drag(cell);
        if (cmd == "tap") Tap(cell);
    } else if (cmd == "click") {
        Arity(w, 2, 2, "click NAME");
        Click(w[1]);
    } else if (cmd == "debug") {
        Arity(w, 2, 3, "debug NAME [VALUE]");
        auto& console = engine::DebugConsole::Global();
        const auto* entry = console.Find(w[1]);
        if (!entry) throw ScriptError("unknown debug option '" + w[1] + "'");
        if (entry->kind == engine::DebugConsole::Kind::Property) {
            if (w.size() != 3) throw ScriptError("debug " + w[1] + " needs a value");
            if (!console.SetFromText(w[1], w[2]))
                throw ScriptError("expected a whole number, got '" + w[2] + "'");
        } else {
            if (w.size() != 2) throw ScriptError("debug " + w[1] + " takes no value");
            console.Run(w[1]);
        }
    } else if (cmd == "key") {
        Arity(w, 2, 2, "key K");
        _headless->PressKey(KeyNamed(w[1]));
        Frames(1);
    } else if (cmd == "autoplay") {
        Arity(w, 2, 2, "autoplay N");
        const int moves = Number<int>(w[1], "a move count");
        if (moves < 0) throw ScriptError("autoplay needs a count of 0 or more");
        Autoplayer player(_session, *this);
        player.PlayMoves(moves, long(moves) * kMaxFramesPerAutoplayMove);
    } else if (cmd == "shot") {
        Arity(w, 2, 2, "shot FILE");
        if (!onShot) throw ScriptError("shot needs drawn frames: run with --render");
        if (!onShot(w[1])) throw ScriptError("shot " + w[1] + " was not written");
    } else if (cmd == "dump") {
        Arity(w, 1, 1, "dump");
        _out << DumpState(_session, _cursor).dump() << "\n";
    } else if (cmd == "expect") {
        Arity(w, 4, 4, "expect PATH OP VALUE");
        return Expect(w[1], w[2], w[3], raw);
    } else {
        throw ScriptError("unknown command '" + cmd + "'");
    }
    return true;
}

bool ScriptRunner::Expect(const std::string& path, const std::string& op, const std::string& value,
                          const std::string& line) {
    if (op != "==" && op != "!=" && op != ">=" && op != "<=")
        throw ScriptError("unknown comparison '" + op + "'");
    DumpCursor peek = _cursor;  // an expectation does not use up the sounds a later dump reports
    auto actual = Lookup(DumpState(_session, peek), path);
    auto expected = ParseValue(value);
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
        double a = actual->get<double>(), e = expected.get<double>();
        ok = op == ">=" ? a >= e : a <= e;
    }
    if (!ok) {
        _err << "line " << _lineNumber << ": expectation failed: " << line
             << "\n  actual:   " << (actual ? actual->dump() : std::string("(no such field)"))
             << "\n  expected: " << op << " " << expected.dump() << "\n";
    }
    return ok;
}

void ScriptRunner::SetPointer(Float2 screen, bool down) {
    _headless->SetPointer(screen.x, screen.y, down);
    if (onPointer) onPointer(screen.x, screen.y, down);
}

void ScriptRunner::Frames(int count) {
    _session.RunFrames(count);
}

void ScriptRunner::Press(Float2 screen) {
    SetPointer(screen, true);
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
    return ::DragTargetFor(_session, cell);
}

void ScriptRunner::Drag(Int2 cell) {
    const Float2 from = MainBlockScreen(_session);
    const Float2 to = DragTargetFor(cell);
    Press(from);
    for (int i = 1; i <= 10; ++i)
        Move(from + (to - from) * (float(i) / 10.0f));
    Release(to);
}

void ScriptRunner::Tap(Int2 cell) {
    auto* tile = _session.contexts().GetEntityWithTilePosition(cell);
    if (!tile || !tile->hasPosition())
        throw ScriptError("no tile at cell " + std::to_string(cell.x) + " " + std::to_string(cell.y));
    const Float2 at = ScreenOf(tile->position().Value);
    Press(at);
    Release(at);
}

void ScriptRunner::Click(const std::string& control) {
    auto centre = engine::Ui::FindControl(control);
    if (!centre) throw ScriptError("no visible control named '" + control + "'");
    Press({centre->x, centre->y});
    Release({centre->x, centre->y});
}

int ScriptRunner::Settle() {
    auto& game = _session.contexts().game;
    auto& tweens = _session.engine().GetTweens();
    auto pending = [&] {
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
