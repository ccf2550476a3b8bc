#pragma once
// Marks the tiles a release would fill, in the held block's colour, or the refused spot in red.

#include <string>
#include <vector>

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"

namespace engine {
class MeshRenderer;
}

class LandingPreviewBehaviour final : public engine::Behaviour, public IAnyLandingPreviewListener {
  public:
    void OnAnyLandingPreview(GameEntity* entity, bool show, bool accepted, const std::vector<Int2>& cells,
                             Int3 color, bool rainbow) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::MeshRenderer* Ghost(std::size_t index);

    std::vector<engine::MeshRenderer*> _ghosts;
    std::string _materialName;
    GameEntity* _listener = nullptr;
};
