/*
 * Runs step lists a little further each frame. The Routine builder calls append steps, Start moves
 * the finished routine into a reusable record, and Update has Advance run each due record until a
 * step has to wait. A handle pairs a record's index with its generation; End raises the
 * generation, so old handles stop matching once the slot is released. _advancing marks the record
 * whose step is executing, which lets a routine stop itself while Update still does the release.
 */
#include "engine/Routines.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/SlotList.hpp"
#include "engine/Time.hpp"

namespace engine {

namespace {

// Turns negative, NaN and infinite waits into 0. An infinite wait would block its routine for
// good, and a negative one would add time when Advance subtracts it.
float NonNegative(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

}  // namespace

Routine& Routine::Wait(float seconds) {
    _steps.push_back(Step{Kind::Wait, NonNegative(seconds), {}, {}, {}});
    return *this;
}

Routine& Routine::WaitRealtime(float seconds) {
    _steps.push_back(Step{Kind::WaitRealtime, NonNegative(seconds), {}, {}, {}});
    return *this;
}

Routine& Routine::Call(std::function<void()> callback) {
    _steps.push_back(Step{Kind::Call, 0.0f, std::move(callback), {}, {}});
    return *this;
}

Routine& Routine::WaitUntil(std::function<bool()> predicate) {
    _steps.push_back(Step{Kind::WaitUntil, 0.0f, {}, std::move(predicate), {}});
    return *this;
}

Routine& Routine::Repeat(std::function<float()> step) {
    _steps.push_back(Step{Kind::Repeat, 0.0f, {}, {}, std::move(step)});
    return *this;
}

RoutineRunner::RoutineRunner(const Clock& clock) : _clock(clock) {}

RoutineHandle RoutineRunner::Start(Routine routine, const GameObject* owner) {
    const std::uint32_t index = AcquireSlot(_records, _free);
    Record& r = _records[index];
    r.running = true;
    // Makes Update skip the routine for the rest of this frame, even when it reuses a slot the
    // loop has yet to reach.
    r.bornFrame = _clock.frameCount;
    r.step = 0;
    r.elapsed = 0.0f;
    // Negative means no repeat wait is pending; 0 is a real wait that ends at the next advance.
    r.repeatWait = -1.0f;
    r.owner = owner;
    r.routine = std::move(routine);
    return RoutineHandle{index, r.generation};
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
    // A default handle has generation 0 and matches no record, since records start at 1 and End
    // skips 0 on wrap-around.
    return h.index < _records.size() && _records[h.index].generation == h.generation &&
           _records[h.index].running;
}

// Clearing the flag also ends the loop in Advance. Releasing a routine from inside its own step
// would destroy the step list, and the callback being run, underneath it.
bool RoutineRunner::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return false;
    _records[h.index].running = false;
    // A routine stopping itself is released once its step returns.
    if (h.index != _advancing) End(h.index);
    return true;
}

// Must run once per started routine, as a second call would put the slot on the free list twice.
void RoutineRunner::End(std::uint32_t index) {
    Record& r = _records[index];
    r.running = false;
    // Frees the callbacks and whatever they captured now, not when the slot is next used.
    r.routine = Routine{};
    r.owner = nullptr;
    ++r.generation;
    if (r.generation == 0) r.generation = 1;  // 0 means "no routine"
    _free.push_back(index);
}

// A null owner stops the routines that were started without one, not all of them.
void RoutineRunner::StopAll(const GameObject* owner) {
    for (std::uint32_t i = 0; i < _records.size(); ++i) {
        if (_records[i].running && _records[i].owner == owner) Stop(RoutineHandle{i, _records[i].generation});
    }
}

void RoutineRunner::StopAll() {
    for (std::uint32_t i = 0; i < _records.size(); ++i) {
        if (_records[i].running) Stop(RoutineHandle{i, _records[i].generation});
    }
}

std::size_t RoutineRunner::RunningCount() const {
    std::size_t n = 0;
    for (const Record& r : _records)
        n += r.running ? 1 : 0;
    return n;
}

void RoutineRunner::Advance(Record& r, float dt, float udt) {
    // The frame's time is added once, ahead of the loop, so one frame can finish several waits. A
    // frame of 1.2 s passes two waits of 0.5 s and leaves 0.2 s for the next.
    auto& steps = r.routine._steps;
    if (r.step < steps.size()) {
        const Routine::Kind k = steps[r.step].kind;
        if (k == Routine::Kind::Wait) r.elapsed += dt;
        if (k == Routine::Kind::WaitRealtime) r.elapsed += udt;
        if (k == Routine::Kind::Repeat && r.repeatWait >= 0.0f) r.elapsed += dt;
    }
    while (r.running && r.step < steps.size()) {
        Routine::Step& s = steps[r.step];
        switch (s.kind) {
            case Routine::Kind::Wait:
            case Routine::Kind::WaitRealtime:
                if (r.elapsed < s.seconds) return;
                r.elapsed -= s.seconds;
                ++r.step;
                break;
            case Routine::Kind::Call:
                ++r.step;
                if (s.call) s.call();
                break;
            case Routine::Kind::WaitUntil:
                if (s.until && !s.until()) return;
                // Drops overshoot left from an earlier wait, so a wait after the condition counts
                // from this frame.
                r.elapsed = 0.0f;
                ++r.step;
                break;
            case Routine::Kind::Repeat: {
                if (r.repeatWait >= 0.0f) {
                    if (r.elapsed < r.repeatWait) return;
                    r.repeatWait = -1.0f;
                }
                const float wait = s.repeat ? s.repeat() : -1.0f;
                // Negated so that a NaN result moves on to the next step, as a negative one does.
                if (!(wait >= 0.0f)) {
                    ++r.step;
                    break;
                }
                // Called again after `wait`, and never twice in one frame.
                r.repeatWait = wait;
                r.elapsed = 0.0f;
                return;
            }
        }
    }
    // Reached when the steps have run out or one of them stopped the routine; Update then releases
    // the record.
    r.running = false;
}

void RoutineRunner::Update(float deltaTime, float unscaledDeltaTime) {
    // Taken before the loop, so records appended by callbacks are not visited in this pass.
    const std::uint32_t count = static_cast<std::uint32_t>(_records.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        // A deque keeps references valid when it grows at the end, so `r` survives callbacks that
        // start routines.
        Record& r = _records[i];
        if (!r.running) continue;
        if (r.owner && r.owner->IsDestroyed()) {
            End(i);
            continue;
        }
        if (r.bornFrame == _clock.frameCount) continue;
        _advancing = i;
        Advance(r, deltaTime, unscaledDeltaTime);
        _advancing = kNone;
        if (!r.running) End(i);
    }
}

// The owner is a raw pointer that is read here and in Update, so this has to run before destroyed
// owners are freed.
void RoutineRunner::PurgeDestroyed() {
    for (std::uint32_t i = 0; i < _records.size(); ++i) {
        if (_records[i].running && _records[i].owner && _records[i].owner->IsDestroyed()) End(i);
    }
}

RoutineHandle Routines::Start(Routine routine, const GameObject* owner) {
    return Engine::Current().GetRoutines().Start(std::move(routine), owner);
}

bool Routines::Stop(RoutineHandle handle) {
    return Engine::Current().GetRoutines().Stop(handle);
}

bool Routines::IsRunning(RoutineHandle handle) {
    return Engine::Current().GetRoutines().IsRunning(handle);
}

RoutineHandle Routines::DelayedCall(float seconds, std::function<void()> callback, const GameObject* owner) {
    // Being unscaled, the delay is not held back by a time scale of 0. Even a delay of 0 waits for
    // a later frame, since Start runs no steps itself.
    return Start(Routine().WaitRealtime(seconds).Call(std::move(callback)), owner);
}

}  // namespace engine
