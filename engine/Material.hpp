#pragma once
// Materials: shared drawing settings referenced by renderers; editing one changes every user.

#include <memory>
#include <string>

#include "engine/Math.hpp"

namespace engine {

// Colour, optional texture or sprite, and a few switches a renderer honours.
struct Material {
    std::string name;
    Color color{1.0f};
    std::string texture;  // image asset name; empty: plain colour
    bool unlit = false;
    bool transparent = false;
    bool doubleSided = false;
    int renderQueue = 0;  // draw order among transparent materials, lower first
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color = Color(1.0f)) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

}  // namespace engine
