/*
 * Combines matchers, tests them against entities and prints them. Combining flattens each operand
 * through indices() into a single set, so only its component indices count, not whether they were
 * all-of, any-of or none-of there.
 */
#include "ecs/framework/Matcher.hpp"

#include <utility>

#include "ecs/framework/Entity.hpp"
#include "ecs/framework/Errors.hpp"

namespace ecs {

void Matcher::ThrowIndex(int index) {
    throw EcsException(
        "Cannot build a matcher with component index " + std::to_string(index) + "!",
        "Component indices go from 0 to " + std::to_string(ComponentMask::kMaxComponents - 1) + ".");
}

ComponentMask Matcher::indices() const {
    ComponentMask all = _allOf;
    all |= _anyOf;
    all |= _noneOf;
    return all;
}

// AllOf of AnyOf(1, 2) and AllOf(3) therefore requires 1, 2 and 3. The display names come from the
// first operand that has them.
Matcher Matcher::AllOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    for (const auto& other : matchers) {
        m._allOf |= other.indices();
        if (!m._componentNames) m._componentNames = other._componentNames;
    }
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    for (const auto& other : matchers) {
        m._anyOf |= other.indices();
        if (!m._componentNames) m._componentNames = other._componentNames;
    }
    return m;
}

Matcher Matcher::NoneOf(std::initializer_list<Matcher> matchers) const {
    // Starts from a copy, so the other sets, the names and earlier exclusions stay.
    Matcher m = *this;
    for (const auto& other : matchers)
        m._noneOf |= other.indices();
    return m;
}

bool Matcher::Matches(const Entity& entity) const {
    return Matches(entity.GetComponentMask());
}

// Empty sets are left out: all-of {1, 2} with none-of {5} and no names gives "AllOf(1,
// 2).NoneOf(5)", and an empty matcher gives an empty string.
std::string Matcher::ToString() const {
    auto list = [this](const char* label, const ComponentMask& set) {
        std::string s = label;
        s += '(';
        bool first = true;
        set.ForEach([&](int i) {
            if (!first) s += ", ";
            first = false;
            // The name table is read by component index, so it needs an entry for every index in
            // the sets.
            s += _componentNames ? std::string(_componentNames[i]) : std::to_string(i);
        });
        return s + ')';
    };
    std::string s;
    if (!_allOf.Empty()) s += list("AllOf", _allOf);
    // Appended piece by piece: "." + string trips a false -Wrestrict in GCC 12 release builds.
    for (auto [label, set] : {std::pair{"AnyOf", &_anyOf}, std::pair{"NoneOf", &_noneOf}}) {
        if (set->Empty()) continue;
        if (!s.empty()) s += '.';
        s += list(label, *set);
    }
    return s;
}

}  // namespace ecs
