#pragma once
// One line of an automation script, read and checked without running anything (docs/automation.md).

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Types.hpp"
#include "engine/Input.hpp"

// A script fault: an unknown command or a bad argument. Exit code 2.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ScriptCommand {
    enum class Kind {
        Empty,
        Frames,
        Settle,
        Press,
        Move,
        Release,
        Drag,
        Tap,
        Click,
        Debug,
        Key,
        Autoplay,
        Shot,
        Dump,
        Expect
    };

    // Longest run one command may ask for: a day of play.
    static constexpr int MaxFrames = 24 * 60 * 60 * 60;
    static constexpr int MaxAutoplayMoves = 1'000'000;
    // Pointer positions are screen pixels; anything past this is no screen.
    static constexpr float MaxCoordinate = 1'000'000;

    Kind kind = Kind::Empty;
    int count = 0;  // frames, autoplay moves
    Float2 point{0, 0};
    Int2 cell{0, 0};
    engine::Key key = engine::Key::None;
    std::string name;   // click control, debug option, shot file, expect path
    std::string value;  // debug value (empty: none), expect comparison
    nlohmann::json expected;
};

// Throws ScriptError for anything malformed; its message quotes at most a short excerpt of the line.
ScriptCommand ParseScriptLine(const std::string& line);
