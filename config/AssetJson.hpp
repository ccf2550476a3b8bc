#pragma once
// Typed reads from an asset's JSON that report the file and field path of whatever is wrong.

#include <climits>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/AssetError.hpp"
#include "config/EnumNames.hpp"
#include "core/Types.hpp"

// One JSON value of an asset file, with its field path ("tiles[3].position").
class AssetNode {
  public:
    AssetNode(const std::string& file, const nlohmann::json& value, std::string path)
        : _file(&file), _value(&value), _path(std::move(path)) {}

    const nlohmann::json& Json() const { return *_value; }
    const std::string& File() const { return *_file; }
    const std::string& Path() const { return _path; }
    [[noreturn]] void Fail(const std::string& expected) const { throw AssetError(*_file, _path, expected); }

    AssetNode Child(const std::string& key) const;
    std::vector<AssetNode> Elements() const;  // fails unless a list

    int Int(int minimum = INT_MIN, int maximum = INT_MAX) const;
    float Float() const;
    float Float(float minimum, float maximum) const;
    float PositiveFloat() const;
    bool Bool() const;
    std::string String() const;
    std::string Name() const;  // a non-empty string: material, sprite, file names
    Int2 Cell() const;         // [x, y] whole numbers
    // Each coordinate within ±limit.
    Float2 Point2(float limit = std::numeric_limits<float>::max()) const;
    Float3 Point3(float limit = std::numeric_limits<float>::max()) const;
    Color Rgba() const;  // [r, g, b] or [r, g, b, a], each 0..1

    template <class E, std::size_t N>
    E Enum(const std::array<EnumName<E>, N>& names) const {
        if (_value->is_string())
            if (auto value = EnumFromName(names, _value->get_ref<const std::string&>())) return *value;
        Fail("expected one of " + Choices(names));
    }

    template <class E, std::size_t N>
    static std::string Choices(const std::array<EnumName<E>, N>& names) {
        std::string text;
        for (std::size_t i = 0; i < N; ++i)
            text += (i ? ", \"" : "\"") + std::string(names[i].name) + "\"";
        return text;
    }

  private:
    std::vector<float> Numbers(std::size_t minCount, std::size_t maxCount, float limit,
                               const std::string& expected) const;

    const std::string* _file;
    const nlohmann::json* _value;
    std::string _path;
};

// An object whose fields are asked for by name; Finish() rejects any field nobody asked for.
class AssetObject {
  public:
    explicit AssetObject(const AssetNode& node);

    std::optional<AssetNode> Optional(const std::string& key);
    AssetNode Required(const std::string& key);
    void Finish() const;
    const AssetNode& Node() const { return _node; }

  private:
    AssetNode _node;
    std::vector<std::string> _known;
};
