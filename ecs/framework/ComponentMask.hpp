#pragma once
// A set of component indices as bits: what an entity holds, and a matcher's all-of / any-of / none-of sets.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ecs {

class ComponentMask {
  public:
    // The largest context has 81 components; two words keep matching to a few instructions.
    static constexpr int kMaxComponents = 128;

    // An index outside [0, kMaxComponents) is the catalogue's fault; Matcher checks before setting.
    // Every word touched at a fixed place: a matcher built in a call then stays in registers instead of
    // being stored word by word and read back whole (which stalls).
    void Set(int index) {
        for (std::size_t i = 0; i < kWords; ++i)
            _words[i] |= (std::size_t(index) >> 6) == i ? Bit(index) : 0;
    }
    void Clear(int index) { _words[std::size_t(index) >> 6] &= ~Bit(index); }
    bool Has(int index) const { return (_words[std::size_t(index) >> 6] & Bit(index)) != 0; }

    int Count() const {
        int n = 0;
        for (auto w : _words)
            n += std::popcount(w);
        return n;
    }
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
    bool operator==(const ComponentMask& other) const {
        std::uint64_t differ = 0;
        for (std::size_t i = 0; i < kWords; ++i)
            differ |= _words[i] ^ other._words[i];
        return differ == 0;
    }

    // Words multiplied independently: short enough to compute on every group lookup. Every bit reaches
    // the top bits of the product, which are the ones a table index takes.
    std::uint64_t Hash(std::uint64_t seed) const {
        std::uint64_t h = 0;
        for (std::size_t i = 0; i < kWords; ++i)
            h ^= ((_words[i] ^ (_words[i] >> 32)) + seed * (i + 1)) * 0xBF58476D1CE4E5B9ull;
        return h;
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
