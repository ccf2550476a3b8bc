// Any bytes as a recording: it loads with every number in range, or throws one error naming the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "automation/InputRecording.hpp"
#include "engine/Input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const Recording recording = ParseRecording(in, "fuzz.jsonl");
        for (const auto& f : recording.frames) {
            if (!(f.dt >= 0 && f.dt < 1) || !std::isfinite(f.x) || !std::isfinite(f.y)) std::abort();
            if (f.width < 1 || f.height < 1 || f.width > 16384 || f.height > 16384) std::abort();
            for (int k : f.keys)
                if (k < 1 || k >= int(engine::Key::Count)) std::abort();
        }
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).size() > 400) std::abort();
    }
    return 0;
}
