/*
 * Writes each frame's input as one JSON line and turns such text back into frames that drive a
 * headless engine. The first line holds the seed and each later line one frame, so the recorder's
 * callback and ParseRecording must agree on field names and ranges. ReplayFrame then plays one
 * parsed frame per call. It does not use the seed, which ParseRecording only hands back in the
 * Recording.
 */
#include "automation/InputRecording.hpp"

#include <climits>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/JsonText.hpp"

#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/Time.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace {

// Touch, what scripted input is, goes unnamed, so touch recordings read as before.
const char* PointerName(engine::PointerKind kind) {
    // Touch leaves the switch for the null return. The recorder then writes no "pointer" field,
    // and ParseRecording keeps the frame's initial pointer kind.
    switch (kind) {
        case engine::PointerKind::Mouse:
            return "mouse";
        case engine::PointerKind::Pen:
            return "pen";
        case engine::PointerKind::Touch:
            break;
    }
    return nullptr;
}

}  // namespace

// Truncates an existing file. If the file cannot be opened, nothing is thrown and no callback is
// registered; the caller learns of it when Finish returns false.
InputRecorder::InputRecorder(engine::Engine& engine, const std::string& file, unsigned seed)
    : _engine(engine), _out(file, std::ios::trunc) {
    if (!_out) return;
    _out << nlohmann::json{{"seed", seed}}.dump() << "\n";
    // Registered before the game's own callbacks, so it sees the frame's input as the game will.
    _callback = engine.AddUpdate([this] {
        nlohmann::json keys = nlohmann::json::array();
        // Runs from 1 to Count - 1, the range ParseRecording accepts; a key number outside it
        // would make the whole recording unreadable.
        for (int k = 1; k < int(engine::Key::Count); ++k)
            if (engine::Input::GetKeyDown(engine::Key(k))) keys.push_back(k);
        auto pos = engine::Input::MousePosition();
        nlohmann::json line{{"f", engine::Time::FrameCount()},
                            {"dt", _engine.GetClock().unscaledDeltaTime},
                            {"x", pos.x},
                            {"y", pos.y},
                            {"down", engine::Input::GetMouseButton(0)},
                            {"keys", keys},
                            {"w", engine::Screen::Width()},
                            {"h", engine::Screen::Height()}};
        if (const char* kind = PointerName(engine::Input::GetPointerKind())) line["pointer"] = kind;
        _out << line.dump() << "\n";
        // Flushed every frame, so the frames so far have left the stream's buffer if the program
        // ends abruptly.
        _out.flush();
    });
}

// The callback captures `this`, so it must be gone before the object is. After Finish, _callback
// is 0 and nothing is removed twice.
InputRecorder::~InputRecorder() {
    if (_callback) _engine.RemoveCallback(_callback);
}

// Stops recording and tells whether everything reached the file. Stream errors stick, so a write
// that failed in an earlier frame still gives false here, as does a failed close. A second call
// finds the file closed and returns false.
bool InputRecorder::Finish() {
    if (_callback) _engine.RemoveCallback(_callback);
    _callback = 0;
    if (!_out.is_open()) return false;
    _out.flush();
    const bool written = bool(_out);
    _out.close();
    return written && !_out.fail();
}

namespace {

constexpr int kMaxScreenSide = 16384;
// Pointer positions are screen pixels; anything past this is no screen.
constexpr double kMaxCoordinate = 1'000'000;

// Reads one line's fields; every number is checked for its kind and range, never converted loosely.
class LineReader {
  public:
    LineReader(const nlohmann::json& j, std::function<std::runtime_error(const std::string&)> fail)
        : _j(j), _fail(std::move(fail)) {}

    const nlohmann::json& Field(const char* key) const {
        const auto it = _j.find(key);
        if (it == _j.end()) throw _fail(std::string("expected a field \"") + key + "\"");
        return *it;
    }
    // Accepts both ends of the range. A number written with a fraction, such as 5.0, is refused
    // even though its value is whole.
    long long Whole(const nlohmann::json& v, const char* what, long long minimum, long long maximum) const {
        long long value = 0;
        if (v.is_number_unsigned()) {
            // Compared as unsigned before the cast, since 18446744073709551615 would turn into -1
            // as a long long. This needs a `maximum` that is not negative, as a negative one would
            // convert to a huge limit.
            if (v.get<unsigned long long>() > (unsigned long long)maximum)
                throw OutOfRange(what, minimum, maximum);
            value = (long long)v.get<unsigned long long>();
        } else if (v.is_number_integer()) {
            value = v.get<long long>();
        } else {
            throw _fail(std::string("expected ") + what + " as a whole number");
        }
        if (value < minimum || value > maximum) throw OutOfRange(what, minimum, maximum);
        return value;
    }
    double Real(const nlohmann::json& v, const char* what, double minimum, double maximum) const {
        if (!v.is_number()) throw _fail(std::string("expected ") + what + " as a number");
        const double value = v.get<double>();
        // Written as a negated test so that NaN, which fails both comparisons, is refused too.
        if (!(value >= minimum && value <= maximum))
            throw _fail(fmt::format("expected {} from {} to {}", what, minimum, maximum));
        return value;
    }

  private:
    std::runtime_error OutOfRange(const char* what, long long minimum, long long maximum) const {
        return _fail(fmt::format("expected {} from {} to {}", what, minimum, maximum));
    }

    // A reference, so the parsed line must outlive the reader; ParseRecording keeps both for one
    // turn of its loop.
    const nlohmann::json& _j;
    std::function<std::runtime_error(const std::string&)> _fail;
};

}  // namespace

// Throws at the first bad line, so a caller gets a whole recording or none. The error names the
// file and line, as in "file:3: ...", because `fail` reads `number` by reference when it is
// called.
Recording ParseRecording(std::istream& in, const std::string& file) {
    Recording recording;
    std::string line;
    int number = 0;
    bool seeded = false;
    auto fail = [&](const std::string& what) {
        return std::runtime_error(file + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        // Blank lines, including a lone "\r", are skipped but still counted, so reported line
        // numbers match the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (json_text::TooDeepAt(line, 2)) throw fail("expected one flat JSON object");
        // With exceptions off, bad JSON comes back as a discarded value, and the error below can
        // carry the file and line.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            throw fail("expected one JSON object, got '" + json_text::Excerpt(line) + "'");
        const LineReader read(j, fail);
        if (!seeded) {
            recording.seed = unsigned(read.Whole(read.Field("seed"), "the seed", 0, UINT32_MAX));
            seeded = true;
            continue;
        }
        RecordedFrame f;
        // A window's first frame has no frame before it to measure, so it lasts 0 seconds.
        f.dt = read.Real(read.Field("dt"), "the frame length \"dt\"", 0, 1);
        // Real lets both ends through, so exactly 1 is turned away here: 0.999 passes, 1 does not.
        if (!(f.dt < 1)) throw fail("expected the frame length \"dt\" below 1 second");
        f.x = float(read.Real(read.Field("x"), "\"x\"", -kMaxCoordinate, kMaxCoordinate));
        f.y = float(read.Real(read.Field("y"), "\"y\"", -kMaxCoordinate, kMaxCoordinate));
        const auto& down = read.Field("down");
        if (!down.is_boolean()) throw fail("expected \"down\" as true or false");
        f.down = down.get<bool>();
        const auto& keys = read.Field("keys");
        if (!keys.is_array()) throw fail("expected \"keys\" as a list of key numbers");
        for (const auto& k : keys)
            f.keys.push_back(int(read.Whole(k, "a key number", 1, int(engine::Key::Count) - 1)));
        // Recordings made before the screen size was kept were all made on the default screen.
        if (j.contains("w")) f.width = int(read.Whole(j["w"], "the screen width \"w\"", 1, kMaxScreenSide));
        // Width and height are looked up separately, so a line with just one of them keeps the
        // default for the other.
        if (j.contains("h")) f.height = int(read.Whole(j["h"], "the screen height \"h\"", 1, kMaxScreenSide));
        if (j.contains("pointer")) {
            const auto& kind = j["pointer"];
            if (kind == "mouse")
                f.pointer = engine::PointerKind::Mouse;
            else if (kind == "pen")
                f.pointer = engine::PointerKind::Pen;
            else
                throw fail("expected \"pointer\" as \"mouse\" or \"pen\"");
        }
        recording.frames.push_back(std::move(f));
    }
    // Reached for a file with no lines or only blank ones. A seed line alone is valid and gives a
    // recording without frames.
    if (!seeded) throw std::runtime_error(file + ": empty recording; expected a first line {\"seed\": N}");
    return recording;
}

Recording LoadRecording(const std::string& file) {
    std::ifstream in(file);
    // Without this check an unreadable file would yield no lines and be reported as an empty
    // recording.
    if (!in) throw std::runtime_error(file + ": cannot be read");
    return ParseRecording(in, file);
}

// Plays one frame: all input is set first, because RunFrame is what consumes it. Calls must follow
// the recorded order.
void ReplayFrame(engine::Engine& engine, const RecordedFrame& frame) {
    auto* headless = engine.BackendAs<engine::HeadlessBackend>();
    if (!headless) throw std::logic_error("replays run on the headless backend");
    headless->SetFrameDelta(frame.dt);
    // The pointer is in the recorded screen's pixels: a window's size, not the headless default.
    if (headless->Screen().width != frame.width || headless->Screen().height != frame.height)
        headless->SetScreen(frame.width, frame.height);
    headless->SetPointer(frame.x, frame.y, frame.down, frame.pointer);
    // The range is checked again because a frame need not come from ParseRecording; a key outside
    // it is dropped without an error.
    for (int k : frame.keys)
        if (k > 0 && k < int(engine::Key::Count)) headless->PressKey(engine::Key(k));
    engine.RunFrame();
}
