#include "engine/Random.hpp"

#include <algorithm>

namespace engine {

namespace {

// splitmix32 spreads a small seed over the whole state and never yields an all-zero state.
std::uint32_t SplitMix(std::uint32_t& x) {
    x += 0x9E3779B9u;
    std::uint32_t z = x;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

std::uint32_t Random::_state[4] = {0x6C078965u, 0x2545F491u, 0x9E3779B9u, 0x1B873593u};

void Random::InitState(std::uint32_t seed) {
    std::uint32_t x = seed;
    for (auto& s : _state)
        s = SplitMix(x);
    if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
}

std::uint32_t Random::Next() {
    std::uint32_t t = _state[0] ^ (_state[0] << 11);
    _state[0] = _state[1];
    _state[1] = _state[2];
    _state[2] = _state[3];
    _state[3] = _state[3] ^ (_state[3] >> 19) ^ t ^ (t >> 8);
    return _state[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span can exceed INT_MAX, so work unsigned; the multiply-shift keeps the bias negligible.
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    const std::uint64_t offset = (std::uint64_t(Next()) * span) >> 32;
    return int(std::int64_t(minInclusive) + std::int64_t(offset));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    if (t >= 1.0f) return maxInclusive;
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding may step a hair past a bound; keep the promise of the interval.
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(v, lo, hi);
}

float Random::Value() {
    // 23 bits are exact in a float; dividing by 2^23 - 1 lets both 0 and 1 occur.
    return float(Next() & 0x7FFFFFu) / float(0x7FFFFFu);
}

}  // namespace engine
