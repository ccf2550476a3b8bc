#pragma once

#include "core/Types.hpp"

class GameEntity;

// What a normal drop does with one cell under a block.
enum class DropOutcome { Accepted, Rejected, RejectedWithPulse };

// The acceptance rule of one cell for a held block of composition `held`: the tile there (or null) and
// the cube standing on it (or null). A pulse asks the cube's view to show why it refused.
DropOutcome DropRule(const GameEntity* tile, const GameEntity* cube, Int3 held, bool canChangeColorLevel2);
