#include "systems/DropRule.hpp"

#include "ecs/GameContext.hpp"
#include "systems/Extentions.hpp"

namespace {

bool AllPositive(Int3 v) {
    return v.x > 0 && v.y > 0 && v.z > 0;
}

}  // namespace

DropOutcome DropRule(const GameEntity* tile, const GameEntity* cube, Int3 held, bool canChangeColorLevel2) {
    const bool heldIsMain = Extentions::IsMainColor(held);
    if (!tile || !Extentions::IsPlaceableTile(tile, heldIsMain)) return DropOutcome::Rejected;
    if (tile->isEmpty()) return DropOutcome::Accepted;
    if (!cube) return DropOutcome::Rejected;
    const Int3 existing = cube->blockColor().Value;
    if (Extentions::IsBlack(existing)) return DropOutcome::Rejected;
    if (!Extentions::TwoOfTheSameColor(cube)) return DropOutcome::Accepted;

    const bool cubeIsMain = Extentions::IsMainColor(existing);
    bool accepted = false;
    if (cubeIsMain && heldIsMain) {
        accepted = canChangeColorLevel2 && !Extentions::IsSameColor(existing, held);
    } else if (cubeIsMain != heldIsMain) {
        accepted = AllPositive(existing + held);
    }
    return accepted ? DropOutcome::Accepted : DropOutcome::RejectedWithPulse;
}
