#pragma once
// A set of component indices as bits: what an entity holds, and a matcher's all-of / any-of / none-of sets.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ecs {

class ComponentMask {
  public:
    static constexpr int kMaxComponents = 256;

    // An index outside [0, kMaxComponents) is the catalogue's fault; Matcher checks before setting.
    void Set(int index) { _words[std::size_t(index) >> 6] |= Bit(index); }
    void Clear(int index) { _words[std::size_t(index) >> 6] &= ~Bit(index); }
    bool Has(int index) const { return (_words[std::size_t(index) >> 6] & Bit(index)) != 0; }

    bool Empty() const {
        std::uint64_t any = 0;
        for (auto w : _words)
            any |= w;
        return any == 0;
    }
    bool ContainsAll(const ComponentMask& other) const {
        for (std::size_t i = 0; i < kWords; ++i)
            if ((_words[i] & other._words[i]) != other._words[i]) return false;
        return true;
    }
    bool Intersects(const ComponentMask& other) const {
        std::uint64_t any = 0;
        for (std::size_t i = 0; i < kWords; ++i)
            any |= _words[i] & other._words[i];
        return any != 0;
    }
    ComponentMask& operator|=(const ComponentMask& other) {
        for (std::size_t i = 0; i < kWords; ++i)
            _words[i] |= other._words[i];
        return *this;
    }
    bool operator==(const ComponentMask&) const = default;

    std::uint64_t Hash() const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (auto w : _words)
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 31);
    }

    // Calls visit(index) for every set index, ascending.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t i = 0; i < kWords; ++i)
            for (std::uint64_t w = _words[i]; w; w &= w - 1)
                visit(int(i * 64 + std::size_t(std::countr_zero(w))));
    }

  private:
    static constexpr std::size_t kWords = kMaxComponents / 64;
    static std::uint64_t Bit(int index) { return std::uint64_t(1) << (unsigned(index) & 63u); }
    std::array<std::uint64_t, kWords> _words{};
};

}  // namespace ecs
