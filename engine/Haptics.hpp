#pragma once
// Vibration pulses by preset pattern; where they go (controller rumble, a log, nothing) is a pluggable sink.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The preset patterns a pulse can be asked for. None plays nothing.
enum class HapticPreset : int {
    Selection = 0,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

// What a preset feels like, for sinks that drive a plain rumble motor: strength 0..1 for a duration.
struct HapticPulse {
    float strength = 0;
    std::uint32_t durationMs = 0;
};

HapticPulse PulseOf(HapticPreset preset);
std::string_view PresetName(HapticPreset preset);

// Receives every pulse that should be felt.
class HapticSink {
  public:
    virtual ~HapticSink() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// Keeps what was played, for headless runs and tests.
class RecordingHapticSink final : public HapticSink {
  public:
    // Room for hours of play, so that a pulse allocates nothing.
    RecordingHapticSink() { played.reserve(4096); }
    void Play(HapticPreset preset) override { played.push_back(preset); }
    std::vector<HapticPreset> played;
};

// Global entry point. Without a sink, pulses are dropped.
class Haptics {
  public:
    // The sink is not owned; pass nullptr to detach it before it dies.
    static void SetSink(HapticSink* sink);
    static HapticSink* Sink();
    // Fire and forget; None and unknown values are ignored.
    static void Play(HapticPreset preset);
};

}  // namespace engine
