/*
 * Turns parsed JSON values into checked C++ values and throws an AssetError naming the file and
 * field at the first value that does not fit. A node points at the file name and JSON value it was
 * built from and owns only its path, so both must outlive it and every node derived from it. An
 * object reader wraps one node and records each key it is asked for. Its Finish compares that
 * record with the keys really present, so it has to be called after the last request.
 */
#include "config/AssetJson.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A JSON whole number as a wide integer, saturated so range checks see values too large for an int.
std::optional<long long> WholeNumber(const nlohmann::json& v) {
    // This test must come first, because is_number_integer is also true for unsigned values. A
    // plain cast would turn 18446744073709551615 into -1, which could pass a range check; the cap
    // makes it 2147483648, one past INT_MAX, so it is refused.
    if (v.is_number_unsigned())
        return (long long)std::min<unsigned long long>(v.get<unsigned long long>(),
                                                       (unsigned long long)INT_MAX + 1);
    if (v.is_number_integer()) return v.get<long long>();
    // A number written with a fraction or exponent is stored as a float and ends here, so 3.0 is
    // refused where 3 is accepted.
    return std::nullopt;
}

}  // namespace

AssetNode AssetNode::Child(const std::string& key) const {
    // A missing key makes at() throw the JSON library's own exception, not an AssetError, so test
    // for the key first as Optional does. Below "tiles[3]", the key "position" gives the path
    // "tiles[3].position"; at the root the key stands alone.
    return AssetNode(*_file, _value->at(key), _path.empty() ? key : _path + "." + key);
}

std::vector<AssetNode> AssetNode::Elements() const {
    if (!_value->is_array()) Fail("expected a list [ ... ]");
    std::vector<AssetNode> elements;
    elements.reserve(_value->size());
    for (std::size_t i = 0; i < _value->size(); ++i)
        elements.emplace_back(*_file, (*_value)[i], fmt::format("{}[{}]", _path, i));
    return elements;
}

int AssetNode::Int(int minimum, int maximum) const {
    std::string expected = "expected a whole number";
    if (minimum != INT_MIN && maximum != INT_MAX)
        expected += fmt::format(" from {} to {}", minimum, maximum);
    else if (minimum != INT_MIN)
        expected += fmt::format(" of at least {}", minimum);
    const auto value = WholeNumber(*_value);
    // The comparison runs in long long, so a value that passes fits an int and the cast below
    // loses nothing.
    if (!value || *value < minimum || *value > maximum) Fail(expected);
    return int(*value);
}

float AssetNode::Float() const {
    return Float(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float AssetNode::Float(float minimum, float maximum) const {
    std::string expected = "expected a number";
    if (minimum != -std::numeric_limits<float>::max())
        expected += fmt::format(" from {} to {}", minimum, maximum);
    if (!_value->is_number()) Fail(expected);
    const double value = _value->get<double>();
    // The check is made on the double, before narrowing: 1e39 is a finite double but lies beyond
    // the largest float, so it is refused and never reaches the cast.
    if (!std::isfinite(value) || value < minimum || value > maximum) Fail(expected);
    return float(value);
}

float AssetNode::PositiveFloat() const {
    const float value = Float();
    // Tested after narrowing to float, so a tiny value such as 1e-60, which becomes 0, is refused
    // too.
    if (!(value > 0)) Fail("expected a number above 0");
    return value;
}

bool AssetNode::Bool() const {
    if (!_value->is_boolean()) Fail("expected true or false");
    return _value->get<bool>();
}

std::string AssetNode::String() const {
    if (!_value->is_string()) Fail("expected a text in double quotes");
    return _value->get<std::string>();
}

std::string AssetNode::Name() const {
    if (!_value->is_string() || _value->get_ref<const std::string&>().empty())
        Fail("expected a non-empty name in double quotes");
    return _value->get<std::string>();
}

Int2 AssetNode::Cell() const {
    const char* expected = "expected [x, y] with two whole numbers";
    if (!_value->is_array() || _value->size() != 2) Fail(expected);
    Int2 cell;
    for (int i = 0; i < 2; ++i) {
        const auto n = WholeNumber((*_value)[i]);
        if (!n || *n < INT_MIN || *n > INT_MAX) Fail(expected);
        cell[i] = int(*n);
    }
    return cell;
}

std::vector<float> AssetNode::Numbers(std::size_t minCount, std::size_t maxCount, float limit,
                                      const std::string& expected) const {
    // Every fault in the list, be it length, type or size, is reported with the caller's text and
    // the path of the list itself, not of the single element.
    if (!_value->is_array() || _value->size() < minCount || _value->size() > maxCount) Fail(expected);
    std::vector<float> numbers;
    for (const auto& v : *_value) {
        if (!v.is_number()) Fail(expected);
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > limit) Fail(expected);
        numbers.push_back(float(d));
    }
    return numbers;
}

namespace {

std::string Within(float limit) {
    return limit < std::numeric_limits<float>::max() ? fmt::format(", each from {} to {}", -limit, limit)
                                                     : "";
}

}  // namespace

Float2 AssetNode::Point2(float limit) const {
    const auto n = Numbers(2, 2, limit, "expected [x, y] with two numbers" + Within(limit));
    return {n[0], n[1]};
}

Float3 AssetNode::Point3(float limit) const {
    const auto n = Numbers(3, 3, limit, "expected [x, y, z] with three numbers" + Within(limit));
    return {n[0], n[1], n[2]};
}

Color AssetNode::Rgba() const {
    const char* expected = "expected a colour [r, g, b] or [r, g, b, a], each from 0 to 1";
    // The limit of 1 works on the absolute value, so -0.5 gets through Numbers and is caught by
    // the loop below. Without a fourth number alpha is 1, fully opaque.
    const auto n = Numbers(3, 4, 1, expected);
    for (float c : n)
        if (c < 0 || c > 1) Fail(expected);
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

AssetObject::AssetObject(const AssetNode& node) : _node(node) {
    // Checked once here, so the key lookups in the other methods can rely on having an object.
    if (!node.Json().is_object()) node.Fail("expected an object { ... }");
}

std::optional<AssetNode> AssetObject::Optional(const std::string& key) {
    // Recorded even when the key is absent, so that Finish can list it among the accepted fields.
    _known.push_back(key);
    if (!_node.Json().contains(key)) return std::nullopt;
    return _node.Child(key);
}

AssetNode AssetObject::Required(const std::string& key) {
    if (auto child = Optional(key)) return *child;
    throw AssetError(_node.File(), _node.Path().empty() ? key : _node.Path() + "." + key,
                     "expected this field; it is missing");
}

// Stops at the first key nobody asked for. If only "note" and "price" were requested, a file with
// "prise" fails with "unknown field; expected one of: note, price".
void AssetObject::Finish() const {
    for (const auto& [key, value] : _node.Json().items()) {
        if (std::find(_known.begin(), _known.end(), key) != _known.end()) continue;
        std::string known;
        for (const auto& k : _known)
            known += (known.empty() ? "" : ", ") + k;
        throw AssetError(_node.File(), _node.Path().empty() ? key : _node.Path() + "." + key,
                         "unknown field; expected one of: " + known);
    }
}
