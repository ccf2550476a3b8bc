#include "views/LandingPreviewBehaviour.hpp"

#include "config/BlockConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Resources.hpp"
#include "engine/Transform.hpp"
#include "systems/ContextExtension.hpp"
#include "views/ViewAssets.hpp"
#include "views/ViewTemplates.hpp"

namespace {

// A low slab over the whole tile: its rim shows around the lifted block that hangs over it.
constexpr float GhostHeight = 0.22f;
constexpr float GhostSize = 1.04f;  // a little past the tile, into the gaps
// The most cubes a block has; more ghosts are made only if a block ever has more.
constexpr std::size_t UsualGhosts = 3;

}  // namespace

void LandingPreviewBehaviour::Awake() {
    // Room for any ghost material's name, so the first preview of a long one (rainbow) allocates nothing.
    _materialName.reserve(64);
    for (std::size_t i = 0; i < UsualGhosts; ++i)
        Ghost(i);
    _listener = Contexts::sharedInstance().game.CreateEntity();
    _listener->AddAnyLandingPreviewListener(this);
}

void LandingPreviewBehaviour::OnDestroy() {
    if (_listener && _listener->IsEnabled()) _listener->isDestroyed(true);
}

engine::MeshRenderer* LandingPreviewBehaviour::Ghost(std::size_t index) {
    while (_ghosts.size() <= index) {
        engine::GameObject* ghost = engine::GameObject::Create("Ghost", GetTransform());
        auto* renderer = ghost->AddComponent<engine::MeshRenderer>(
            engine::Engine::Current().GetResources().GetMesh("Cube"), ViewMaterial(RefusedGhostMaterial));
        ghost->SetActive(false);
        _ghosts.push_back(renderer);
    }
    return _ghosts[index];
}

void LandingPreviewBehaviour::OnAnyLandingPreview(GameEntity*, bool show, bool accepted,
                                                  const std::vector<Int2>& cells, Int3 color, bool rainbow) {
    Contexts& contexts = Contexts::sharedInstance();
    const IBlockConfig* blocks =
        contexts.config.hasBlockConfig() ? contexts.config.blockConfig().value : nullptr;
    engine::MaterialPtr material = ViewMaterial(RefusedGhostMaterial);
    if (accepted && blocks)
        material = ViewMaterial(GhostMaterialName(BlockMaterialName(*blocks, color, rainbow), _materialName));
    const float s = contexts.game.hasTileScale() ? contexts.game.tileScale().Value.x : 1.0f;

    std::size_t used = 0;
    if (show) {
        for (const Int2 cell : cells) {
            GameEntity* tile = ContextExtension::GetTileWithPosition(contexts, cell);
            if (!tile || !tile->hasPosition()) continue;
            engine::MeshRenderer* ghost = Ghost(used++);
            engine::Transform* t = ghost->GetTransform();
            const Float3 p = tile->position().Value;
            t->SetPosition(Float3(p.x, p.y + (TileSlabTop + GhostHeight * 0.5f) * s + 0.01f, p.z));
            t->SetLocalScale(Float3(GhostSize * s, GhostHeight * s, GhostSize * s));
            ghost->sharedMaterial = material;
            ghost->GetGameObject()->SetActive(true);
        }
    }
    for (std::size_t i = used; i < _ghosts.size(); ++i)
        _ghosts[i]->GetGameObject()->SetActive(false);
}
