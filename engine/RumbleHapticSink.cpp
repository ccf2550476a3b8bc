/*
 * Turns a haptic preset into a platform rumble, in seconds; without a current engine or duration
 * it does nothing.
 */
#include "engine/RumbleHapticSink.hpp"

#include "engine/Engine.hpp"

namespace engine {

void RumbleHapticSink::Play(HapticPreset preset) {
    if (!Engine::HasCurrent()) return;
    const HapticPulse pulse = PulseOf(preset);
    if (pulse.durationMs == 0) return;
    Engine::Current().GetPlatform().Rumble(pulse.strength, float(pulse.durationMs) / 1000.0f);
}

}  // namespace engine
