#pragma once
// Decoding UTF-8 text one code point at a time, without allocating.

#include <cstdint>
#include <string_view>

namespace engine {

// Reads the code point at `i` and moves `i` past it; malformed bytes read as U+FFFD, one byte each.
inline char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char t = byte(i + std::size_t(k));
        if ((t & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp > 0x10FFFF ? U'\uFFFD' : cp;
}

}  // namespace engine
