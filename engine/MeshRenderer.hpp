#pragma once
// Renderers: the plain data a backend draws for meshes and world-space sprites.

#include <memory>

#include "engine/Component.hpp"
#include "engine/Material.hpp"
#include "engine/Mesh.hpp"
#include "engine/Sprite.hpp"

namespace engine {

// Draws a shared mesh with a shared material. Setting the material only swaps the pointer.
class MeshRenderer final : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, MaterialPtr material)
        : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}
    MeshRenderer(const MeshRenderer& other)
        : Component(other),
          mesh(other.mesh),
          sharedMaterial(other.sharedMaterial),
          castShadows(other.castShadows) {}

    std::shared_ptr<const Mesh> mesh;
    MaterialPtr sharedMaterial;
    bool castShadows = false;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
};

// Draws a sprite as a quad in the object's x-y plane, pixelsPerUnit pixels per world unit.
class SpriteRenderer final : public Component {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite) : sprite(std::move(sprite)) {}
    SpriteRenderer(const SpriteRenderer& other)
        : Component(other),
          sprite(other.sprite),
          color(other.color),
          sharedMaterial(other.sharedMaterial),
          sortingOrder(other.sortingOrder) {}

    SpritePtr sprite;
    Color color{1.0f};
    MaterialPtr sharedMaterial;  // optional; null: the default sprite material
    int sortingOrder = 0;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }

  protected:
    void Attached() override;
    void Detaching() override;
};

}  // namespace engine
