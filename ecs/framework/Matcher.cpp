#include "ecs/framework/Matcher.hpp"

#include <algorithm>
#include <utility>

#include "ecs/framework/Entity.hpp"

namespace ecs {

void Matcher::Merge(std::vector<int>& into, const std::vector<int>& from) {
    into.insert(into.end(), from.begin(), from.end());
    std::sort(into.begin(), into.end());
    into.erase(std::unique(into.begin(), into.end()), into.end());
}

void Matcher::UpdateIndices() {
    _indices.clear();
    Merge(_indices, _allOf);
    Merge(_indices, _anyOf);
    Merge(_indices, _noneOf);
}

Matcher Matcher::AllOf(std::initializer_list<int> indices) {
    Matcher m;
    Merge(m._allOf, std::vector<int>(indices));
    m.UpdateIndices();
    return m;
}

Matcher Matcher::AllOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    for (const auto& other : matchers) {
        Merge(m._allOf, other._indices);
        if (!m._componentNames) m._componentNames = other._componentNames;
    }
    m.UpdateIndices();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<int> indices) {
    Matcher m;
    Merge(m._anyOf, std::vector<int>(indices));
    m.UpdateIndices();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    for (const auto& other : matchers) {
        Merge(m._anyOf, other._indices);
        if (!m._componentNames) m._componentNames = other._componentNames;
    }
    m.UpdateIndices();
    return m;
}

Matcher Matcher::NoneOf(std::initializer_list<int> indices) const {
    Matcher m = *this;
    Merge(m._noneOf, std::vector<int>(indices));
    m.UpdateIndices();
    return m;
}

Matcher Matcher::NoneOf(std::initializer_list<Matcher> matchers) const {
    Matcher m = *this;
    for (const auto& other : matchers)
        Merge(m._noneOf, other._indices);
    m.UpdateIndices();
    return m;
}

bool Matcher::Matches(const Entity& entity) const {
    for (int i : _allOf)
        if (!entity.HasComponent(i)) return false;
    if (!_anyOf.empty()) {
        bool any = false;
        for (int i : _anyOf)
            if (entity.HasComponent(i)) {
                any = true;
                break;
            }
        if (!any) return false;
    }
    for (int i : _noneOf)
        if (entity.HasComponent(i)) return false;
    return true;
}

std::string Matcher::ToString() const {
    auto list = [this](const char* label, const std::vector<int>& set) {
        std::string s = label;
        s += '(';
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i) s += ", ";
            s += _componentNames ? std::string(_componentNames[set[i]]) : std::to_string(set[i]);
        }
        return s + ')';
    };
    std::string s;
    if (!_allOf.empty()) s += list("AllOf", _allOf);
    // Appended piece by piece: "." + string trips a false -Wrestrict in GCC 12 release builds.
    for (auto [label, set] : {std::pair{"AnyOf", &_anyOf}, std::pair{"NoneOf", &_noneOf}}) {
        if (set->empty()) continue;
        if (!s.empty()) s += '.';
        s += list(label, *set);
    }
    return s;
}

}  // namespace ecs
