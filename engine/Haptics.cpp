/*
 * Passes preset pulses to one process-wide sink and maps presets to motor strengths and names.
 * Play drops what should not be felt and hands the sink the preset itself, not a pulse; a sink
 * that drives a motor can get strength and duration from PulseOf.
 */
#include "engine/Haptics.hpp"

namespace engine {

namespace {
// Borrowed pointer; it must outlive its registration, since Play calls through it.
HapticSink* g_sink = nullptr;
}

HapticPulse PulseOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0.25f, 15};
        case HapticPreset::Success:
            return {0.6f, 120};
        case HapticPreset::Warning:
            return {0.7f, 150};
        case HapticPreset::Failure:
            return {0.9f, 200};
        case HapticPreset::LightImpact:
            return {0.35f, 30};
        case HapticPreset::MediumImpact:
            return {0.6f, 40};
        case HapticPreset::HeavyImpact:
            return {1.0f, 50};
        case HapticPreset::RigidImpact:
            return {0.8f, 20};
        case HapticPreset::SoftImpact:
            return {0.45f, 60};
        case HapticPreset::None:
            break;
    }
    // None and values outside the enum end here as strength 0 for 0 ms.
    return {};
}

std::string_view PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::None:
            return "None";
    }
    // Reached only by an integer cast to no listed preset, as None has its own name.
    return "Unknown";
}

void Haptics::SetSink(HapticSink* sink) {
    g_sink = sink;
}

HapticSink* Haptics::Sink() {
    return g_sink;
}

void Haptics::Play(HapticPreset preset) {
    if (!g_sink || preset == HapticPreset::None) return;
    // An enum with an int base can hold any int, so the range is checked: None is 9, thus a cast
    // 12 or -1 never reaches the sink.
    if (int(preset) < 0 || int(preset) > int(HapticPreset::None)) return;
    g_sink->Play(preset);
}

}  // namespace engine
