#include "views/BoardCursorBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "systems/ContextExtension.hpp"
#include "views/ViewTemplates.hpp"

namespace {

engine::GameObject* MarkerChild(engine::GameObject& parent, const char* sprite) {
    auto* child = engine::GameObject::Create(sprite, parent.GetTransform());
    // Flat just above a tile's top face, where the tile's own glows lie.
    child->GetTransform()->SetLocalEulerAngles(engine::Float3(90.0f, 0.0f, 0.0f));
    child->AddComponent<engine::SpriteRenderer>(EnsureSprite(sprite));
    child->SetActive(false);
    return child;
}

}  // namespace

BoardCursorBehaviour* BoardCursorBehaviour::Build() {
    auto* root = engine::GameObject::Create("BoardCursor");
    auto* cursor = root->AddComponent<BoardCursorBehaviour>();
    cursor->_marker = MarkerChild(*root, "Glow");
    return cursor;
}

void BoardCursorBehaviour::LateUpdate() {
    Contexts& contexts = Contexts::sharedInstance();
    const bool visible = contexts.input.hasBoardCursor() && contexts.input.boardCursor().Visible;
    // A carried block shows its landing through the drag's own preview, which the cursor's pointer samples
    // drive as a hand's would; the cursor itself marks only where it stands.
    GameEntity* tile =
        visible && !contexts.input.boardCursor().Holding
            ? ContextExtension::GetTileWithPosition(contexts, contexts.input.boardCursor().Position)
            : nullptr;
    const bool shown = tile && tile->hasPosition();
    if (shown) _marker->GetTransform()->SetPosition(tile->position().Value + Float3(0.0f, -0.48f, 0.0f));
    if (_marker->ActiveSelf() != shown) _marker->SetActive(shown);
}
