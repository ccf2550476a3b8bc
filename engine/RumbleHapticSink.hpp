#pragma once
// Haptic sink that plays presets as rumble pulses through the engine's backend.

#include "engine/Haptics.hpp"

namespace engine {

// Headless runs record the pulses (HeadlessBackend::Rumbles); a windowed backend rumbles a game controller.
class RumbleHapticSink final : public HapticSink {
  public:
    void Play(HapticPreset preset) override;
};

}  // namespace engine
