#pragma once
// The game's one global random generator: same seed, same sequence on every machine.

#include <cstdint>

namespace engine {

// xorshift128 behind static calls; no standard distributions, so results never depend on the library.
class Random {
  public:
    static void InitState(std::uint32_t seed);
    // Returns minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Both bounds can come out; reversed bounds are accepted.
    static float Range(float minInclusive, float maxInclusive);
    // 0..1, both ends included.
    static float Value();

  private:
    static std::uint32_t Next();
    static std::uint32_t _state[4];
};

}  // namespace engine
