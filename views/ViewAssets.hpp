#pragma once
// Looks up the shared materials views assign by the names the configuration gives.

#include <string>

#include "engine/Material.hpp"

// The store's material of that name; an unknown name gets a plain material registered under it, so a
// misnamed asset shows the wrong colour instead of stopping the game.
engine::MaterialPtr ViewMaterial(const std::string& name);

// The physics layer of the lowest bit set in a layer mask (0 for an empty mask).
int LayerOfMask(int layerMask);
