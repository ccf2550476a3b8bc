/*
 * Keeps the scene's lists of mesh and sprite renderers in step with the components, which add
 * themselves on attaching and remove themselves on detaching.
 */
#include "engine/MeshRenderer.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

void MeshRenderer::Attached() {
    GetGameObject()->GetScene().List<MeshRenderer>().Add(this);
}
void MeshRenderer::Detaching() {
    GetGameObject()->GetScene().List<MeshRenderer>().Remove(this);
}
void SpriteRenderer::Attached() {
    GetGameObject()->GetScene().List<SpriteRenderer>().Add(this);
}
void SpriteRenderer::Detaching() {
    GetGameObject()->GetScene().List<SpriteRenderer>().Remove(this);
}

}  // namespace engine
