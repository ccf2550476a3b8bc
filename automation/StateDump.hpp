#pragma once
// The game's observable state as one JSON object: what a player would see, plus what was reported.

#include <cstddef>
#include <nlohmann/json.hpp>

class GameSession;

// Remembers what earlier dumps already listed, so `sounds` only holds what played since the last one.
struct DumpCursor {
    std::size_t soundsSeen = 0;
};

nlohmann::json DumpState(GameSession& session, DumpCursor& cursor);
