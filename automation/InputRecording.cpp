#include "automation/InputRecording.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/Time.hpp"
#include "engine/headless/HeadlessBackend.hpp"

InputRecorder::InputRecorder(engine::Engine& engine, const std::string& file, unsigned seed)
    : _engine(engine), _out(file, std::ios::trunc) {
    if (!_out) return;
    _out << nlohmann::json{{"seed", seed}}.dump() << "\n";
    // Registered before the game's own callbacks, so it sees the frame's input as the game will.
    _callback = engine.AddUpdate([this] {
        nlohmann::json keys = nlohmann::json::array();
        for (int k = 1; k < int(engine::Key::Count); ++k)
            if (engine::Input::GetKeyDown(engine::Key(k))) keys.push_back(k);
        auto pos = engine::Input::MousePosition();
        _out << nlohmann::json{{"f", engine::Time::FrameCount()},
                               {"dt", _engine.GetClock().unscaledDeltaTime},
                               {"x", pos.x},
                               {"y", pos.y},
                               {"down", engine::Input::GetMouseButton(0)},
                               {"keys", keys},
                               {"w", engine::Screen::Width()},
                               {"h", engine::Screen::Height()}}
                    .dump()
             << "\n";
        _out.flush();
    });
}

InputRecorder::~InputRecorder() {
    if (_callback) _engine.RemoveCallback(_callback);
}

Recording LoadRecording(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    Recording recording;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        return std::runtime_error(file + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) throw fail("expected one JSON object");
        try {
            if (number == 1) {
                recording.seed = j.at("seed").get<unsigned>();
                continue;
            }
            RecordedFrame f;
            f.dt = j.at("dt").get<double>();
            f.x = j.at("x").get<float>();
            f.y = j.at("y").get<float>();
            f.down = j.at("down").get<bool>();
            f.keys = j.at("keys").get<std::vector<int>>();
            // Recordings made before the screen size was kept were all made on the default screen.
            f.width = j.value("w", f.width);
            f.height = j.value("h", f.height);
            if (!(f.dt > 0 && f.dt < 1)) throw fail("frame length out of range");
            if (f.width < 1 || f.height < 1 || f.width > 16384 || f.height > 16384)
                throw fail("screen size out of range");
            recording.frames.push_back(std::move(f));
        } catch (const nlohmann::json::exception& e) {
            throw fail(std::string("bad field: ") + e.what());
        }
    }
    if (number == 0) throw std::runtime_error(file + ": empty recording");
    return recording;
}

void ReplayFrame(engine::Engine& engine, const RecordedFrame& frame) {
    auto* headless = engine.BackendAs<engine::HeadlessBackend>();
    if (!headless) throw std::logic_error("replays run on the headless backend");
    headless->SetFrameDelta(frame.dt);
    // The pointer is in the recorded screen's pixels: a window's size, not the headless default.
    if (headless->Screen().width != frame.width || headless->Screen().height != frame.height)
        headless->SetScreen(frame.width, frame.height);
    headless->SetPointer(frame.x, frame.y, frame.down);
    for (int k : frame.keys)
        if (k > 0 && k < int(engine::Key::Count)) headless->PressKey(engine::Key(k));
    engine.RunFrame();
}
