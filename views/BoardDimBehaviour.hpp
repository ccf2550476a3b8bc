#pragma once
// While the hammer or the brush is armed, a dark veil over the board (tiles and cubes) says "pick a
// target"; the offered blocks and the tool, which stand outside or above it, stay bright.

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Material.hpp"

namespace engine {
class MeshRenderer;
}

class BoardDimBehaviour final : public engine::Behaviour,
                                public IAnyBoosterUseListener,
                                public IAnyBoosterUseRemovedListener {
  public:
    void OnAnyBoosterUse(GameEntity* entity, BoosterType boosterType) override;
    void OnAnyBoosterUseRemoved(GameEntity* entity) override;
    void Update() override;

    // The veil's opacity when fully shown, and how long it takes to come or go.
    static constexpr float ShownAlpha = 0.38f;
    static constexpr float FadeSeconds = 0.25f;

    engine::MeshRenderer* Veil() const { return _veil; }
    float Alpha() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void CoverBoard();

    engine::MeshRenderer* _veil = nullptr;
    engine::MaterialPtr _material;
    float _target = 0.0f;
    GameEntity* _listener = nullptr;
    ecs::Group* _tiles = nullptr;  // the board's tiles (not the cubes, which carry a Tile too)
};
