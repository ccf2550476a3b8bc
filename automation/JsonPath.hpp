#pragma once
// Paths into a dump, such as `tiles[3].cube.color` or `combo.counter`.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// The value at `path`, or nothing when the path leads nowhere.
std::optional<nlohmann::json> Lookup(const nlohmann::json& root, std::string_view path);
