/*
 * Checks haptic presets on their way from the static Haptics entry point to a sink, and from the
 * rumble sink on to the engine's backend. Haptics holds a bare pointer to the sink, so each test
 * that installs a local sink sets the pointer back to null before that sink goes out of scope.
 */
#include "engine/Haptics.hpp"

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/RumbleHapticSink.hpp"
#include "engine/headless/HeadlessBackend.hpp"

using engine::HapticPreset;
using engine::Haptics;

TEST(Haptics, PlaysThroughTheSinkAndIgnoresNone) {
    engine::RecordingHapticSink sink;
    Haptics::SetSink(&sink);
    Haptics::Play(HapticPreset::LightImpact);
    Haptics::Play(HapticPreset::None);
    // A value outside the named presets is dropped like None, so it leaves no entry in the
    // recording.
    Haptics::Play(HapticPreset(1234));
    Haptics::Play(HapticPreset::HeavyImpact);
    Haptics::SetSink(nullptr);
    Haptics::Play(HapticPreset::Success);  // no sink: dropped, no crash
    EXPECT_EQ(sink.played, (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::HeavyImpact}));
}

TEST(Haptics, EveryPresetButNoneHasAPulse) {
    // Relies on None coming after the playable presets, numbered from 0 without gaps.
    for (int p = 0; p < int(HapticPreset::None); ++p) {
        auto pulse = engine::PulseOf(HapticPreset(p));
        EXPECT_GT(pulse.strength, 0.0f) << engine::PresetName(HapticPreset(p));
        EXPECT_LE(pulse.strength, 1.0f);
        EXPECT_GT(pulse.durationMs, 0u);
    }
    EXPECT_EQ(engine::PulseOf(HapticPreset::None).durationMs, 0u);
    EXPECT_EQ(engine::PresetName(HapticPreset::LightImpact), "LightImpact");
}

TEST(RumbleHapticSink, PlaysPulsesThroughTheBackend) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // Ownership moves into the engine on the next line; this pointer stays valid as long as the
    // engine lives.
    auto* headless = backend.get();
    engine::Engine engine(std::move(backend));
    engine::RumbleHapticSink sink;
    Haptics::SetSink(&sink);
    Haptics::Play(HapticPreset::LightImpact);
    Haptics::Play(HapticPreset::None);
    Haptics::SetSink(nullptr);
    ASSERT_EQ(headless->Rumbles().size(), 1u);
    EXPECT_FLOAT_EQ(headless->Rumbles()[0].intensity, engine::PulseOf(HapticPreset::LightImpact).strength);
    // Pulses are given in milliseconds and the backend takes seconds, so 30 ms arrives as 0.03.
    EXPECT_FLOAT_EQ(headless->Rumbles()[0].seconds, 0.03f);
}
