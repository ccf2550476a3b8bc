/*
 * Reads and adjusts the current engine's Clock, narrowing its double values to float on return.
 * Inside a fixed step, DeltaTime and CurrentTime switch to the fixed values, so the same calls
 * suit both kinds of update.
 */
#include "engine/Time.hpp"

#include "engine/Engine.hpp"

namespace engine {

namespace {

Clock& C() {
    return Engine::Current().GetClock();
}

}  // namespace

float Time::DeltaTime() {
    const Clock& c = C();
    return static_cast<float>(c.inFixedStep ? c.fixedDeltaTime : c.deltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(C().unscaledDeltaTime);
}
float Time::CurrentTime() {
    const Clock& c = C();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::UnscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(C().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN steps are ignored and the old one stays.
    if (seconds > 0.0f) C().fixedDeltaTime = seconds;
}
float Time::FixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::TimeScale() {
    return static_cast<float>(C().timeScale);
}
void Time::SetTimeScale(float scale) {
    // Negative and NaN scales become 0.
    C().timeScale = scale > 0.0f ? scale : 0.0f;
}
long Time::FrameCount() {
    return C().frameCount;
}

}  // namespace engine
