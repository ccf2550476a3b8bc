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

// Draws an offered block or a cube in a tile and gives its entity the `Collider` the ray casts hit. A block
// in the air (held or flying home) is drawn above the interface and casts a soft shadow on the board; a
// cube that lands in a tile squashes and springs back.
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
                   engine::GameObject* deadIcon, engine::GameObject* dotsIcon,
                   engine::GameObject* shadow = nullptr);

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
    // Starts the landing squash: flattened at once, then a stretch and back to rest.
    void Squash();
    bool Squashing() const { return _squashTime >= 0.0f; }
    bool Lifted() const { return _lifted; }
    // Seconds the landing squash lasts.
    static constexpr float SquashSeconds = 0.34f;

    engine::BoxCollider* ColliderComponent() const { return collider; }
    GameEntity* LinkedEntity() const { return _linkedEntity; }
    const std::vector<engine::MeshRenderer*>& PuppetBlocks() const { return _puppetBlocks; }
    const std::vector<engine::BoxCollider*>& PuppetColliders() const { return _puppetColliders; }

    engine::MeshRenderer* renderer;
    engine::BoxCollider* collider;
    engine::GameObject* deadIcon;
    engine::GameObject* dotsIcon;
    engine::GameObject* shadow;

    void Update() override;

  protected:
    void Awake() override;

  private:
    void SetLifted(bool lifted);
    void PlaceShadows(Float3 position);
    void ApplySquash(float squashY);
    bool LandedByPlacement() const;

    std::vector<engine::MeshRenderer*> _puppetBlocks;
    std::vector<engine::GameObject*> _shadows;  // the main cube's first, then one per puppet
    std::vector<engine::BoxCollider*> _puppetColliders;
    engine::Float3 _deadIconScale{1.0f};
    GameEntity* _linkedEntity = nullptr;
    int _cubeLayer = 0;
    int _iconLayer = 0;
    bool _lifted = false;
    int _puppetCount = 0;
    float _squashTime = -1.0f;  // seconds into the landing squash; negative: at rest
    Int3 _shownColor{0};
    bool _shownRainbow = false;
};
