/*
 * Turns one line of script text into a ScriptCommand without touching a game. ParseScriptLine cuts
 * the line into words, picks the branch by the first word, checks the number of words and then has
 * the small readers above it convert the arguments. A bad line leaves by ScriptError, so a
 * returned command has passed the checks that can be made from its text. Whether a tile, control
 * or debug option exists is settled when the command runs.
 */
#include "automation/ScriptCommand.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/JsonText.hpp"

namespace {

// Splits at runs of whitespace and knows no quoting, so an argument cannot hold a space.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

[[noreturn]] void Expected(const char* what, const std::string& text) {
    throw ScriptError(std::string("expected ") + what + ", got '" + json_text::Excerpt(text) + "'");
}

// A decimal whole number from minimum to maximum, nothing else on the word.
int Whole(const std::string& text, const char* what, int minimum, int maximum) {
    // Read wider than int so that the range check comes before the narrowing: 3000000000 is
    // refused here instead of wrapping to a negative number. Empty text fails in from_chars.
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
        Expected(what, text);
    return int(value);
}

// A count of 0 or more, at most maximum.
int Count(const std::string& text, const char* what, const std::string& command, int maximum) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) Expected(what, text);
    // Range faults get their own messages, apart from text that is no number: `-5` is told the
    // lower bound, `5x` that a count was expected.
    if (value < 0) throw ScriptError(command + " needs a count of 0 or more");
    if (value > maximum) throw ScriptError(command + " needs a count of at most " + std::to_string(maximum));
    return int(value);
}

// Every build reads numbers alike: the browser's libc++ has no floating-point from_chars, so reals go through
// strtod (correctly rounded in glibc and the browser's libc alike), held to from_chars' strictness: no sign
// but a leading '-', no spaces, no hexadecimal, infinities or NaNs, nothing left over.
double Real(const std::string& text, const char* what, double limit) {
    // Skips the sign of `-5` so that the next character is tested. A lone `-` keeps index 0 and
    // fails the test below, as the sign is neither a digit nor a point.
    const std::size_t first = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (text.empty() || text.find_first_not_of("0123456789.eE-+") != std::string::npos ||
        ((text[first] < '0' || text[first] > '9') && text[first] != '.'))
        Expected(what, text);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Catches what the character test lets through: `.` and `1e` are not consumed to the end, and
    // `1e999` overflows to infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > limit)
        Expected(what, text);
    return value;
}

// The bounds count the command word too: a minimum of 2 means one argument.
void Arity(const std::vector<std::string>& w, std::size_t min, std::size_t max, const char* usage) {
    if (w.size() < min || w.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

// Single letters match in either case and are counted on from Key::A, so `c` gives A + 2; this
// needs the letter keys, and likewise the digits, to be consecutive in the enum. The longer names
// in the table match only as spelled.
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
        {"F11", engine::Key::F11},       {"Left", engine::Key::LeftArrow},
        {"Right", engine::Key::RightArrow}, {"Up", engine::Key::UpArrow},
        {"Down", engine::Key::DownArrow},   {"PadA", engine::Key::PadA},
        {"PadB", engine::Key::PadB},        {"PadX", engine::Key::PadX},
        {"PadY", engine::Key::PadY},        {"PadBack", engine::Key::PadBack},
        {"PadStart", engine::Key::PadStart}, {"PadLB", engine::Key::PadLeftShoulder},
        {"PadRB", engine::Key::PadRightShoulder}, {"PadUp", engine::Key::PadUp},
        {"PadDown", engine::Key::PadDown},  {"PadLeft", engine::Key::PadLeft},
        {"PadRight", engine::Key::PadRight}};
    for (auto [n, k] : named)
        if (name == n) return k;
    throw ScriptError("unknown key '" + json_text::Excerpt(name) + "'");
}

// The depth is checked first, so that text nested too deeply never reaches the parser. `3` becomes
// a number, `true` a boolean and `"3"` a string.
nlohmann::json ParseValue(const std::string& text) {
    if (json_text::TooDeepAt(text))
        throw ScriptError("expected a value nested at most " + std::to_string(json_text::MaxDepth) + " deep");
    auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded()) return parsed;
    return text;  // a bare word compares as a string: `expect stage == GameStage`
}

}  // namespace

ScriptCommand ParseScriptLine(const std::string& raw) {
    using Kind = ScriptCommand::Kind;
    // A `#` starts a comment anywhere, even inside an argument. Without one, find gives npos and
    // substr keeps the whole line.
    const auto w = Words(raw.substr(0, raw.find('#')));
    ScriptCommand c;
    if (w.empty()) return c;
    const std::string& cmd = w[0];
    if (cmd == "frames") {
        Arity(w, 2, 2, "frames N");
        c.kind = Kind::Frames;
        c.count = Count(w[1], "a frame count", cmd, ScriptCommand::MaxFrames);
    } else if (cmd == "seconds") {
        Arity(w, 2, 2, "seconds S");
        // The limit of 1e300 keeps the product with 60 below finite, so the comparison with
        // MaxFrames refuses a huge value before lround sees it.
        const double s = Real(w[1], "seconds", 1e300);
        if (s < 0) throw ScriptError("seconds needs 0 or more");
        if (s * 60.0 > ScriptCommand::MaxFrames)
            throw ScriptError("seconds needs at most " + std::to_string(ScriptCommand::MaxFrames / 60));
        c.kind = Kind::Frames;
        // Seconds turn into frames at 60 a second, rounded to the nearest: 0.5 gives 30, 0.01
        // gives 1 and 0.008 gives 0.
        c.count = int(std::lround(s * 60.0));
    } else if (cmd == "settle") {
        Arity(w, 1, 1, "settle");
        c.kind = Kind::Settle;
    } else if (cmd == "press" || cmd == "move" || cmd == "release") {
        Arity(w, 3, 3, "press|move|release X Y");
        c.kind = cmd == "press" ? Kind::Press : cmd == "move" ? Kind::Move : Kind::Release;
        c.point = {float(Real(w[1], "X", ScriptCommand::MaxCoordinate)),
                   float(Real(w[2], "Y", ScriptCommand::MaxCoordinate))};
    } else if (cmd == "drag" || cmd == "tap") {
        Arity(w, 3, 3, "drag|tap CX CY");
        c.kind = cmd == "drag" ? Kind::Drag : Kind::Tap;
        c.cell = {Whole(w[1], "a column", INT_MIN, INT_MAX), Whole(w[2], "a row", INT_MIN, INT_MAX)};
    } else if (cmd == "click") {
        Arity(w, 2, 2, "click NAME");
        c.kind = Kind::Click;
        c.name = w[1];
    } else if (cmd == "debug") {
        Arity(w, 2, 3, "debug NAME [VALUE]");
        c.kind = Kind::Debug;
        c.name = w[1];
        // Left empty when no value was given; the runner tells the two forms apart by that.
        if (w.size() == 3) c.value = w[2];
    } else if (cmd == "key") {
        Arity(w, 2, 2, "key K");
        c.kind = Kind::Key;
        c.key = KeyNamed(w[1]);
    } else if (cmd == "autoplay") {
        Arity(w, 2, 2, "autoplay N");
        c.kind = Kind::Autoplay;
        c.count = Count(w[1], "a move count", cmd, ScriptCommand::MaxAutoplayMoves);
    } else if (cmd == "shot") {
        Arity(w, 2, 2, "shot FILE");
        c.kind = Kind::Shot;
        c.name = w[1];
    } else if (cmd == "dump") {
        Arity(w, 1, 1, "dump");
        c.kind = Kind::Dump;
    } else if (cmd == "expect") {
        Arity(w, 4, 4, "expect PATH OP VALUE");
        const std::string& op = w[2];
        if (op != "==" && op != "!=" && op != ">=" && op != "<=")
            throw ScriptError("unknown comparison '" + json_text::Excerpt(op) + "'");
        c.kind = Kind::Expect;
        c.name = w[1];
        c.value = op;
        // The value is a single word, so JSON written here must contain no spaces.
        c.expected = ParseValue(w[3]);
    } else {
        throw ScriptError("unknown command '" + json_text::Excerpt(cmd) + "'");
    }
    return c;
}
