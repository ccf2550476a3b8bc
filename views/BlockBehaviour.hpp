#pragma once
// The view of a block: its main cube, the puppet cubes of a Double or Triple, and the dead and dots icons.

#include <vector>

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Math.hpp"
#include "views/IView.hpp"

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
struct Material;
}  // namespace engine

// Draws an offered block or a cube in a tile and gives its entity the `Collider` the ray casts hit.
class BlockBehaviour final : public engine::Behaviour,
                             public IView,
                             public IPositionListener,
                             public IScaleListener,
                             public IGameDestroyedListener,
                             public IBlockColorListener,
                             public IDotsIconAnimationListener {
  public:
    // The renderer sits on a child of the view (puppets are copies of that child); the collider on the view.
    BlockBehaviour(engine::MeshRenderer* renderer, engine::BoxCollider* collider,
                   engine::GameObject* deadIcon, engine::GameObject* dotsIcon);

    void Link(GameEntity* entity) override;
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    void Initialize();
    void AddListeners();

    void OnPosition(GameEntity* entity, Float3 value) override;
    void OnScale(GameEntity* entity, Float3 value) override;
    void OnDestroyed(GameEntity* entity) override;
    void OnBlockColor(GameEntity* entity, Int3 value) override;
    void OnDotsIconAnimation(GameEntity* entity) override;

    void SetMaterial();
    static constexpr int MaxPuppets = 2;  // a Triple's other two cubes
    void SetPuppets(const std::vector<Int2>& puppetPositions);
    void AdjustPuppetAndCollider(int count);
    void ClosePuppets();
    engine::MeshRenderer* CreatePuppetBlock();
    engine::BoxCollider* CreatePuppetCollider();
    void ScaleDots();

    engine::BoxCollider* ColliderComponent() const { return collider; }
    GameEntity* LinkedEntity() const { return _linkedEntity; }
    const std::vector<engine::MeshRenderer*>& PuppetBlocks() const { return _puppetBlocks; }
    const std::vector<engine::BoxCollider*>& PuppetColliders() const { return _puppetColliders; }

    engine::MeshRenderer* renderer;
    engine::BoxCollider* collider;
    engine::GameObject* deadIcon;
    engine::GameObject* dotsIcon;

  protected:
    void Awake() override;

  private:
    std::vector<engine::MeshRenderer*> _puppetBlocks;
    std::vector<engine::BoxCollider*> _puppetColliders;
    engine::Float3 _deadIconScale{1.0f};
    GameEntity* _linkedEntity = nullptr;
};
