#pragma once
// The built-in player. Whenever the game waits for a move it tries every placement of the main block
// (and, when they help, the switch, the hammer and the brush) on a copy of the board, values each with
// the game's own rules and plays the best through the pointer, like a player; ties go to a generator
// seeded with the run's seed. It follows tutorial targets, and can claim rewards, retry and start levels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Types.hpp"

class GameSession;
class ScriptRunner;

class Autoplayer {
  public:
    enum class Kind { Place, Switch, Hammer, Brush };

    struct Decision {
        Kind kind = Kind::Place;
        Int2 cell{0};  // the main cube's cell, or the booster's target
        bool tutorial = false;
        bool buy = false;  // the booster has to be bought first
        int points = 0;    // what a placement is expected to score
        bool operator==(const Decision&) const = default;
    };

    struct Stats {
        int moves = 0;  // blocks placed
        int switches = 0;
        int hammers = 0;
        int brushes = 0;
        int refused = 0;  // gestures the game did not take
        int claims = 0;
        int retries = 0;
        std::vector<Decision> decisions;  // every move played, in order
        int Boosters() const { return switches + hammers + brushes; }
    };

    struct Settings {
        bool playOn = true;  // claim rewards, retry failed levels, tap to start, restart when stuck
        bool recordDecisions = false;
        // Seeds the tie-breaks. They have a generator of their own: draws from the engine's would change
        // the blocks the game generates, and a recorded autoplayed run would no longer replay.
        unsigned seed = 1;
    };

    Autoplayer(GameSession& session, ScriptRunner& gestures, Settings settings);
    Autoplayer(GameSession& session, ScriptRunner& gestures) : Autoplayer(session, gestures, Settings{}) {}
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Acts if the game waits for the player (true), otherwise runs one frame.
    bool Step();
    // Steps until `moves` more moves are made or `maxFrames` frames ran; returns the moves made.
    int PlayMoves(int moves, long maxFrames);
    // Steps until `frames` frames ran.
    void PlayFrames(long frames);

    // The game waits for a move: a main block offered, input open, nothing still playing out.
    bool Ready() const;
    // The move it would play now, or none when nothing can be played.
    std::optional<Decision> Decide();
    // Plays the decision through the pointer; false when the game did not take it.
    bool Play(const Decision& decision) { return Act(decision); }
    // No move was possible at the last decision (and play-on did not restart).
    bool Stuck() const { return _stuck; }

    const Stats& GetStats() const { return _stats; }
    // Frames the session has run.
    long FramesRun() const;

  private:
    void Frames(int count);
    bool Act(const Decision& decision);
    std::size_t PickTie(std::size_t count);
    bool UsePanel();
    bool ControlVisible(const std::string& name) const;

    GameSession& _session;
    ScriptRunner& _gestures;
    Settings _settings;
    Stats _stats;
    long _panelWaitUntil = 0;
    bool _stuck = false;
    bool _switchedSincePlacement = false;
    bool _boostersRefused = false;
    int _failedActs = 0;
    // Cells the game refused for the current main block, so a misjudged gesture is not repeated forever.
    int _refusedBlock = -1;
    std::vector<Int2> _refusedCells;
    std::uint64_t _tieState = 0;
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;
};
