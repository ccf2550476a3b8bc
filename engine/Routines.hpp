#pragma once
// Timed routines: step lists of waits and calls, run by the engine each frame, cancellable by handle.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class GameObject;
struct Clock;

// A recipe of steps run in order. Waits carry their overshoot into the next wait, so four waits of 0.5 s
// end 2 s after the start whatever the frame rate.
class Routine {
  public:
    Routine& Wait(float seconds);          // scaled time
    Routine& WaitRealtime(float seconds);  // unscaled time
    Routine& Call(std::function<void()> callback);
    Routine& WaitUntil(std::function<bool()> predicate);  // tested once per frame
    // A state machine step: called each time it is reached; returns seconds (scaled) to wait before calling
    // it again, or a negative value to go on to the next step.
    Routine& Repeat(std::function<float()> step);

  private:
    friend class RoutineRunner;
    enum class Kind : std::uint8_t { Wait, WaitRealtime, Call, WaitUntil, Repeat };
    struct Step {
        Kind kind;
        float seconds = 0.0f;
        std::function<void()> call;
        std::function<bool()> until;
        std::function<float()> repeat;
    };
    std::vector<Step> _steps;
};

// Refers to one running routine; stale after it ends or stops.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: none
};

// Runs the routines of one engine.
class RoutineRunner {
  public:
    explicit RoutineRunner(const Clock& clock);

    // A routine started during a frame runs its first steps in the next frame. With an owner, the routine
    // stops when the owner is destroyed.
    RoutineHandle Start(Routine routine, const GameObject* owner = nullptr);
    // Returns whether it was running. Stopping from inside its own step ends it after that step.
    bool Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAll(const GameObject* owner);
    void StopAll();
    std::size_t RunningCount() const;

    void Update(float deltaTime, float unscaledDeltaTime);
    void PurgeDestroyed();

  private:
    struct Record {
        std::uint32_t generation = 1;
        bool running = false;
        long bornFrame = 0;
        std::size_t step = 0;
        float elapsed = 0.0f;  // time spent in the current wait
        float repeatWait = -1.0f;
        const GameObject* owner = nullptr;
        Routine routine;
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;
    void Advance(Record& r, float dt, float udt);
    void End(std::uint32_t index);

    const Clock& _clock;
    std::deque<Record> _records;
    std::vector<std::uint32_t> _free;
    std::uint32_t _advancing = kNone;
};

// Static access to the current engine's routines.
class Routines {
  public:
    static RoutineHandle Start(Routine routine, const GameObject* owner = nullptr);
    static bool Stop(RoutineHandle handle);
    static bool IsRunning(RoutineHandle handle);
    // Calls `callback` once `seconds` of real (unscaled) time have passed.
    static RoutineHandle DelayedCall(float seconds, std::function<void()> callback,
                                     const GameObject* owner = nullptr);
};

}  // namespace engine
