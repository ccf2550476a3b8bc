#pragma once
// Guards shared by every reader of outside JSON text (assets, scripts, recordings): nesting depth, error
// positions and short printable excerpts for one-line messages.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace json_text {

// Deeper documents are refused before parsing: printing or comparing a value recurses once per level.
inline constexpr int MaxDepth = 64;
// Longest piece of outside text quoted in a message.
inline constexpr std::size_t MaxExcerpt = 60;

// Control and non-ASCII bytes escaped, cut to `limit` characters with "..." after.
inline std::string Excerpt(std::string_view text, std::size_t limit = MaxExcerpt) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Byte offset of the first bracket that opens level maxDepth + 1, ignoring brackets inside strings.
inline std::optional<std::size_t> TooDeepAt(std::string_view text, int maxDepth = MaxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

struct Position {
    std::size_t line = 1, column = 1;
};

// 1-based line and column of a byte offset (offsets past the end land after the last byte).
inline Position PositionOf(std::string_view text, std::size_t offset) {
    Position p;
    for (std::size_t i = 0; i < text.size() && i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// The parser's reason without its "[json.exception...] ... column C: " preamble. The parser quotes the token
// it stopped at, which may be the rest of a huge file: that quote is cut to a short excerpt.
inline std::string Reason(std::string_view what) {
    const auto column = what.find("column ");
    const auto colon = column == std::string_view::npos ? column : what.find(": ", column);
    if (colon != std::string_view::npos) {
        what.remove_prefix(colon + 2);
    } else if (const auto bracket = what.find("] "); bracket != std::string_view::npos) {
        what.remove_prefix(bracket + 2);
    }
    constexpr std::string_view quote = "last read: '";
    const auto at = what.find(quote);
    if (at == std::string_view::npos) return Excerpt(what, 200);
    std::string_view token = what.substr(at + quote.size());
    if (!token.empty() && token.back() == '\'') token.remove_suffix(1);
    return Excerpt(what.substr(0, at + quote.size()), 200) + Excerpt(token) + "'";
}

}  // namespace json_text
