#pragma once
// All-of / any-of / none-of sets of component indices. Bit sets: building one allocates nothing, and
// matching an entity is a few word operations on the entity's own mask.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ecs/framework/ComponentMask.hpp"

namespace ecs {

class Entity;

class Matcher {
  public:
    Matcher() = default;

    // Indices outside [0, ComponentMask::kMaxComponents) throw EcsException. Inline, as systems build
    // matchers in the call that looks their group up.
    static Matcher AllOf(std::initializer_list<int> indices) {
        Matcher m;
        Add(m._allOf, indices);
        return m;
    }
    static Matcher AllOf(std::initializer_list<Matcher> matchers);
    static Matcher AnyOf(std::initializer_list<int> indices) {
        Matcher m;
        Add(m._anyOf, indices);
        return m;
    }
    static Matcher AnyOf(std::initializer_list<Matcher> matchers);
    Matcher NoneOf(std::initializer_list<int> indices) const {
        Matcher m = *this;
        Add(m._noneOf, indices);
        return m;
    }
    Matcher NoneOf(std::initializer_list<Matcher> matchers) const;

    bool Matches(const Entity& entity) const;
    bool Matches(const ComponentMask& components) const {
        return components.ContainsAll(_allOf) && (_anyOf.Empty() || components.Intersects(_anyOf)) &&
               !components.Intersects(_noneOf);
    }

    const ComponentMask& allOf() const { return _allOf; }
    const ComponentMask& anyOf() const { return _anyOf; }
    const ComponentMask& noneOf() const { return _noneOf; }
    // Union of the three sets: the components whose changes can affect a match.
    ComponentMask indices() const;
    std::uint64_t Hash() const {
        return _allOf.Hash(0x9E3779B97F4A7C15ull) ^ _anyOf.Hash(0xC2B2AE3D27D4EB4Full) ^
               _noneOf.Hash(0x165667B19E3779F9ull);
    }

    // Names used only for display.
    void componentNames(const char* const* names) { _componentNames = names; }
    std::string ToString() const;

    bool operator==(const Matcher& other) const {
        return _allOf == other._allOf && _anyOf == other._anyOf && _noneOf == other._noneOf;
    }

  private:
    static void Add(ComponentMask& into, std::initializer_list<int> indices) {
        for (int i : indices) {
            if (unsigned(i) >= unsigned(ComponentMask::kMaxComponents)) [[unlikely]]
                ThrowIndex(i);
            into.Set(i);
        }
    }
    [[noreturn]] static void ThrowIndex(int index);

    ComponentMask _allOf;
    ComponentMask _anyOf;
    ComponentMask _noneOf;
    const char* const* _componentNames = nullptr;
};

}  // namespace ecs
