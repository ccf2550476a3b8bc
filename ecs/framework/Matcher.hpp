#pragma once
// All-of / any-of / none-of sets of component indices.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace ecs {

class Entity;

class Matcher {
  public:
    Matcher() = default;

    static Matcher AllOf(std::initializer_list<int> indices);
    static Matcher AllOf(std::initializer_list<Matcher> matchers);
    static Matcher AnyOf(std::initializer_list<int> indices);
    static Matcher AnyOf(std::initializer_list<Matcher> matchers);
    Matcher NoneOf(std::initializer_list<int> indices) const;
    Matcher NoneOf(std::initializer_list<Matcher> matchers) const;

    bool Matches(const Entity& entity) const;

    const std::vector<int>& allOfIndices() const { return _allOf; }
    const std::vector<int>& anyOfIndices() const { return _anyOf; }
    const std::vector<int>& noneOfIndices() const { return _noneOf; }
    // Union of the three sets: the components whose changes can affect a match.
    const std::vector<int>& indices() const { return _indices; }

    // Names used only for display.
    void componentNames(const char* const* names) { _componentNames = names; }
    std::string ToString() const;

    bool operator==(const Matcher& other) const {
        return _allOf == other._allOf && _anyOf == other._anyOf && _noneOf == other._noneOf;
    }

  private:
    static void Merge(std::vector<int>& into, const std::vector<int>& from);
    void UpdateIndices();

    std::vector<int> _allOf;
    std::vector<int> _anyOf;
    std::vector<int> _noneOf;
    std::vector<int> _indices;
    const char* const* _componentNames = nullptr;
};

}  // namespace ecs
