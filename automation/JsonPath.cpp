/*
 * Walks a JSON tree along a path, with one index into the text and one pointer into the tree, and
 * copies out the value where the path ends; a step that does not fit its node gives an empty
 * result.
 */
#include "automation/JsonPath.hpp"

#include <cctype>
#include <string>

std::optional<nlohmann::json> Lookup(const nlohmann::json& root, std::string_view path) {
    const nlohmann::json* node = &root;
    std::size_t i = 0;
    while (i < path.size()) {
        // Dots are skipped wherever they stand, so `a..b` reads as `a.b`, and an empty path yields
        // the root.
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            std::size_t close = path.find(']', i);
            if (close == std::string_view::npos || close == i + 1) return std::nullopt;
            std::size_t index = 0;
            for (std::size_t k = i + 1; k < close; ++k) {
                if (!std::isdigit(static_cast<unsigned char>(path[k]))) return std::nullopt;
                index = index * 10 + std::size_t(path[k] - '0');
                // Checked after each digit, so a long index stops here before it can overflow.
                if (index > 1'000'000) return std::nullopt;
            }
            if (!node->is_array() || index >= node->size()) return std::nullopt;
            node = &(*node)[index];
            i = close + 1;
            continue;
        }
        std::size_t end = path.find_first_of(".[", i);
        if (end == std::string_view::npos) end = path.size();
        std::string key(path.substr(i, end - i));
        if (!node->is_object() || !node->contains(key)) return std::nullopt;
        node = &(*node)[key];
        i = end;
    }
    return *node;
}
