#pragma once
// Runs automation scripts against a headless game session: one command a line (see docs/automation.md).

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/ScriptCommand.hpp"
#include "automation/StateDump.hpp"
#include "core/Types.hpp"

class GameSession;
namespace engine {
class HeadlessBackend;
}

class ScriptRunner {
  public:
    static constexpr int kMaxSettleFrames = 20 * 60;
    // The seed a scripted run uses unless told: fixed, so runs repeat in every build.
    static constexpr unsigned kHeadlessSeed = 20261223;
    // `autoplay N` gives up after this many frames per move asked for (a stuck game).
    static constexpr long kMaxFramesPerAutoplayMove = 60 * 60;

    ScriptRunner(GameSession& session, std::ostream& out, std::ostream& err);

    // Runs every line; returns the exit code: 0, 1 for a failed expectation, 2 for a script fault.
    int Run(std::istream& script, const std::string& scriptName);
    // One command line; throws ScriptError, returns false when an expectation failed.
    bool Execute(const std::string& line);

    // Called with the pointer state after each scripted frame's input is set (replays record through it).
    std::function<void(float x, float y, bool down)> onPointer;
    // Writes the last drawn frame to a PNG file (`shot FILE`); false when it could not. Unset: no frames are
    // drawn and `shot` is a script fault.
    // Returns why it was not written, empty when it was.
    std::function<std::string(const std::string& file)> onShot;

    // Gestures, also used by the autoplayer.
    void Frames(int count);
    void Press(Float2 screen);
    void Move(Float2 screen);
    void Release(Float2 screen);
    void Drag(Int2 cell);
    void Tap(Int2 cell);
    void Click(const std::string& control);
    int Settle();

    // Screen pixel of a world point through the main camera.
    Float2 ScreenOf(const Float3& world) const;
    // Screen pixel where the finger must be for the held block's main cube to hover over `cell`.
    Float2 DragTargetFor(Int2 cell) const;

  private:
    bool Expect(const ScriptCommand& command, const std::string& line);
    void SetPointer(Float2 screen, bool down);

    GameSession& _session;
    engine::HeadlessBackend* _headless;
    std::ostream& _out;
    std::ostream& _err;
    DumpCursor _cursor;
    int _lineNumber = 0;
};
