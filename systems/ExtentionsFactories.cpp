// The entity factories and small utilities of Extentions.
#include <fmt/format.h>
#include <cstdint>
#include <cstdlib>

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Random.hpp"
#include "engine/Tween.hpp"
#include "systems/Extentions.hpp"

GameEntity* Extentions::CreateGameEntity(Contexts& contexts, Float3 position, Float3 rotation, Float3 scale) {
    auto* entity = contexts.game.CreateEntity();
    entity->AddPosition(position);
    entity->AddRotation(rotation);
    entity->AddScale(scale);
    return entity;
}

GameEntity* Extentions::CreateSoundEntity(Contexts& contexts, Float3 position, std::string_view name) {
    // Tested before anything is created, so callers must be ready for null and no entity is left
    // behind.
    if (!Registry::SoundOn()) return nullptr;
    auto* entity = contexts.game.CreateEntity();
    entity->AddPosition(position);
    entity->AddAsset(name);
    entity->isSound(true);
    entity->AddDelayedDestroy(1.5f);
    return entity;
}

GameEntity* Extentions::CreateParticleEntity(Contexts& contexts, Float3 position, std::string_view name) {
    auto* entity = contexts.game.CreateEntity();
    entity->AddPosition(position);
    entity->AddRotation({0, 0, 0});
    entity->AddParticle(false, false, 0, Color(1, 1, 1, 1));
    entity->AddAsset(name);
    return entity;
}

void Extentions::RequestHaptic(Contexts& contexts, engine::HapticPreset preset) {
    // Each request gets an entity of its own, so a second one does not replace the first.
    contexts.haptic.CreateEntity()->AddHapticRequest(preset);
}

namespace {

// value (positive) with at most two decimals, trailing zeros dropped. Like the usual "0.##" formatting of
// a single: seven significant digits first, then rounding half away from zero.
std::string TwoDecimals(float value) {
    const std::string digits = fmt::format("{:.6e}", double(value));  // d.dddddde+XX
    std::int64_t mantissa = 0;
    // The first eight characters are one digit, the point and six digits; without the point,
    // 1.234500 becomes 1234500.
    for (char c : digits.substr(0, 8))
        if (c != '.') mantissa = mantissa * 10 + (c - '0');
    // Index 8 is the 'e', so parsing from 9 reads the exponent with its sign.
    const int exponent = std::atoi(digits.c_str() + 9);
    std::int64_t hundredths = mantissa;  // mantissa × 10^(exponent - 4)
    if (exponent >= 4) {
        for (int i = 4; i < exponent; ++i)
            hundredths *= 10;
    } else {
        std::int64_t divisor = 1;
        for (int i = exponent; i < 4; ++i)
            divisor *= 10;
        // Adding half the divisor rounds a positive value half up. For 1.2345 the exponent is 0
        // and the divisor 10000: (1234500 + 5000) / 10000 = 123, printed as 1.23.
        hundredths = (mantissa + divisor / 2) / divisor;
    }
    const std::int64_t whole = hundredths / 100, fraction = hundredths % 100;
    if (fraction == 0) return fmt::format("{}", whole);
    // 150 hundredths print as 1.5, while 105 need the padded form below to give 1.05 and not 1.5.
    if (fraction % 10 == 0) return fmt::format("{}.{}", whole, fraction / 10);
    return fmt::format("{}.{:02}", whole, fraction);
}

}  // namespace

std::string Extentions::NumberToString(int x) {
    // Negative numbers also leave here, printed in full, which keeps the input of TwoDecimals
    // positive.
    if (x <= 999) return fmt::format("{}", x);
    // The suffix is chosen before rounding: 999999 gives 999.999, which rounds to 1000K and does
    // not move up to 1M.
    if (x <= 999999) return TwoDecimals(float(x) / 1000.0f) + "K";
    if (x <= 999999999) return TwoDecimals(float(x) / 1000000.0f) + "M";
    return TwoDecimals(float(x) / 1000000000.0f) + "B";
}

Float3 Extentions::RandomVector3(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    // Separate statements fix the order of the draws; as arguments of one function call their
    // order would be unspecified.
    const float x = engine::Random::Range(minX, maxX);
    const float y = engine::Random::Range(minY, maxY);
    const float z = engine::Random::Range(minZ, maxZ);
    return {x, y, z};
}

bool Extentions::IsTweening(const engine::Transform* transform) {
    // A null transform counts as not tweening and is never passed on.
    return transform && engine::Tween::IsTweening(transform);
}
