#pragma once
// Frame clocks: scaled and unscaled time, the fixed-step accumulator, and the static Time facade.

namespace engine {

// Clock state owned by the Engine. Seconds throughout; doubles so long runs keep precision.
struct Clock {
    double time = 0.0;               // scaled time at the start of this frame
    double unscaledTime = 0.0;       // unscaled time at the start of this frame
    double deltaTime = 0.0;          // scaled seconds since the previous frame
    double unscaledDeltaTime = 0.0;  // real seconds since the previous frame, clamped by maximumDeltaTime
    double fixedTime = 0.0;          // scaled time of the current / last fixed step
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;  // longer frames are clamped (stalls, breakpoints)
    double timeScale = 1.0;
    double accumulator = 0.0;  // scaled time not yet consumed by fixed steps
    long frameCount = 0;       // frames completed
    bool inFixedStep = false;
};

// Static access to the current engine's clock, in the familiar style.
class Time {
  public:
    // Scaled frame delta; inside a fixed step, the fixed delta.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float CurrentTime();
    static float UnscaledTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long FrameCount();
};

}  // namespace engine
