#pragma once

#include <array>

#include "engine/Behaviour.hpp"

namespace engine {
class GameObject;
}

// The board cursor of keyboard and pad play. Without a block in hand it lights the cell it is on; holding
// the main block it lights the cells a drop there would fill, green where the drop rule takes the cell and
// red where it refuses, so the landing shows before the key is pressed.
class BoardCursorBehaviour final : public engine::Behaviour {
  public:
    // Creates the cursor's object and its markers in the current scene.
    static BoardCursorBehaviour* Build();

    void LateUpdate() override;

  private:
    struct Marker {
        engine::GameObject* taken = nullptr;
        engine::GameObject* refused = nullptr;
    };
    void Hide(std::size_t from);

    std::array<Marker, 3> _markers{};  // the main cube's cell and up to two more
};
