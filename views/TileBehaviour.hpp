/*
 * A component on a tile's root object that turns callbacks about its entity and about game-wide
 * events into changes of what the tile shows. The template builds the visual pieces first and
 * hands them over in one bundle, so construction happens with no entity; Link supplies it later,
 * and the entity pointer is null until then.
 */
#pragma once
// The view of a board tile: material, lock, coin, target value, and the hint and warning glows.

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "views/IView.hpp"

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
class Text;
}  // namespace engine

// Draws a tile, gives its entity the `Collider` the ray casts hit, and opens score-locked tiles.
class TileBehaviour final : public engine::Behaviour,
                            public IView,
                            public IPositionListener,
                            public IScaleListener,
                            public IGameDestroyedListener,
                            public IWoodenRemovedListener,
                            public ILockedRemovedListener,
                            public IAnyScoreListener,
                            public IAnyBoosterUseListener,
                            public IAnyBoosterUseRemovedListener,
                            public IAnyTutorialCompletedListener,
                            public IAnyLastEmptyTileListener,
                            public IAnyLastEmptyTileRemovedListener {
  public:
    // Non-owning pointers to a component on the root and to pieces on its children. They default
    // to null so a builder can fill them one by one; the "Tile" template sets all seven before
    // adding the behaviour.
    struct Parts {
        engine::MeshRenderer* renderer = nullptr;
        // Sits on the root while the renderer sits on a child, so rescaling the drawn slab leaves
        // hits unchanged. The template's box is 0.1 high and centred at y -0.55, which puts its
        // top at -0.5.
        engine::BoxCollider* collider = nullptr;
        engine::GameObject* lockSprite = nullptr;
        engine::GameObject* coinSprite = nullptr;
        // The template deactivates the object holding this text, so setting the string alone does
        // not make it visible.
        engine::Text* targetValueText = nullptr;
        engine::GameObject* glow = nullptr;
        engine::GameObject* glowRed = nullptr;
    };

    explicit TileBehaviour(const Parts& parts);

    void Link(GameEntity* entity) override;
    // The qualified call is needed: an unqualified one would call this override again without end.
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    void Initialize();
    void AddListeners();

    void OnPosition(GameEntity* entity, Float3 value) override;
    void OnScale(GameEntity* entity, Float3 value) override;
    void OnDestroyed(GameEntity* entity) override;
    void OnLockedRemoved(GameEntity* entity) override;
    void OnWoodenRemoved(GameEntity* entity) override;
    void OnAnyScore(GameEntity* entity, int value) override;
    void OnAnyBoosterUse(GameEntity* entity, BoosterType boosterType) override;
    void OnAnyBoosterUseRemoved(GameEntity* entity) override;
    void OnAnyTutorialCompleted(GameEntity* entity) override;
    void OnAnyLastEmptyTile(GameEntity* entity, Int2 position) override;
    void OnAnyLastEmptyTileRemoved(GameEntity* entity) override;

    void ChangeMaterial();
    void CheckTutorial();
    // Opens a locked target tile: it becomes an ordinary free tile, with a puff of smoke.
    void UnlockTarget();
    void ShowGlow(bool active);
    void ShowGlow() { ShowGlow(true); }
    void CloseGlow() { ShowGlow(false); }

    GameEntity* LinkedEntity() const { return _linkedEntity; }

    engine::MeshRenderer* renderer;
    engine::BoxCollider* collider;
    engine::GameObject* lockSprite;
    engine::GameObject* coinSprite;
    engine::Text* targetValueText;
    engine::GameObject* glow;
    engine::GameObject* glowRed;

  private:
    static void SetShown(engine::GameObject* object, bool shown);

    GameEntity* _linkedEntity = nullptr;
};
