#pragma once
// Slot reuse for record stores addressed by index: a freed slot is taken before the store grows, so handles
// stay small and steady frames allocate nothing once the store has reached its size.

#include <cstdint>
#include <vector>

namespace engine {

// `Store` is any indexable container with emplace_back() whose elements keep their place when it grows.
template <class Store>
std::uint32_t AcquireSlot(Store& records, std::vector<std::uint32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        const std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    records.emplace_back();
    return static_cast<std::uint32_t>(records.size() - 1);
}

}  // namespace engine
