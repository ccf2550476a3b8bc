#include "views/BoardCursorBehaviour.hpp"

#include "config/BlockConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/DropRule.hpp"
#include "views/ViewTemplates.hpp"

namespace {

engine::GameObject* MarkerChild(engine::GameObject& parent, const char* sprite) {
    auto* child = engine::GameObject::Create(sprite, parent.GetTransform());
    // Flat just above a tile's top face, where the tile's own glows lie.
    child->GetTransform()->SetLocalEulerAngles(engine::Vec3(90.0f, 0.0f, 0.0f));
    child->AddComponent<engine::SpriteRenderer>(EnsureSprite(sprite));
    child->SetActive(false);
    return child;
}

}  // namespace

BoardCursorBehaviour* BoardCursorBehaviour::Build() {
    auto* root = engine::GameObject::Create("BoardCursor");
    auto* cursor = root->AddComponent<BoardCursorBehaviour>();
    for (Marker& m : cursor->_markers) {
        auto* cell = engine::GameObject::Create("Cell", root->GetTransform());
        m.taken = MarkerChild(*cell, "Glow");
        m.refused = MarkerChild(*cell, "GlowRed");
    }
    return cursor;
}

void BoardCursorBehaviour::Hide(std::size_t from) {
    for (std::size_t i = from; i < _markers.size(); ++i) {
        if (_markers[i].taken->ActiveSelf()) _markers[i].taken->SetActive(false);
        if (_markers[i].refused->ActiveSelf()) _markers[i].refused->SetActive(false);
    }
}

void BoardCursorBehaviour::LateUpdate() {
    Contexts& contexts = Contexts::sharedInstance();
    if (!contexts.input.hasBoardCursor() || !contexts.input.boardCursor().Visible) return Hide(0);
    const BoardCursorComponent& cursor = contexts.input.boardCursor();
    GameEntity* block = cursor.Holding ? contexts.game.mainBlockEntity() : nullptr;
    const bool canChange = contexts.config.hasBlockConfig() && contexts.config.blockConfig().value &&
                           contexts.config.blockConfig().value->CanChangeColorLevel2();

    std::size_t shown = 0;
    const auto mark = [&](Int2 cell) {
        GameEntity* tile = ContextExtension::GetTileWithPosition(contexts, cell);
        if (shown >= _markers.size() || !tile || !tile->hasPosition()) return;
        bool taken = true;
        if (block && block->hasBlockColor()) {
            GameEntity* cube = ContextExtension::GetBlockInTileWithTilePosition(contexts, cell);
            taken = DropRule(tile, cube, block->blockColor().Value, canChange) == DropOutcome::Accepted;
        }
        const Marker& m = _markers[shown++];
        m.taken->GetTransform()->Parent()->SetPosition(tile->position().Value + Float3(0.0f, -0.48f, 0.0f));
        if (m.taken->ActiveSelf() != taken) m.taken->SetActive(taken);
        if (m.refused->ActiveSelf() == taken) m.refused->SetActive(!taken);
    };
    mark(cursor.Position);
    if (block && block->hasBlockGroup())
        for (const Int2& offset : block->blockGroup().Positions)
            mark(cursor.Position + offset);
    Hide(shown);
}
