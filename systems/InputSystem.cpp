#include "systems/InputSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Input.hpp"
#include "engine/Ui.hpp"

void InputSystem::Execute() {
    InputContext& input = _contexts.input;
    const Float3 position = engine::Input::MousePosition();
    const Float3 zero(0.0f);
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on a button or an open panel belongs to the interface: through it, a tap on a settings
        // switch or on the colour chart's backdrop would land an armed booster on the tile underneath.
        if (engine::Ui::IsPointerOverUi()) return;
        input.ReplaceInput(position, zero, true, true);
    } else if (engine::Input::GetMouseButton(0)) {
        if (InputEntity* entity = input.inputEntity()) {
            const Float3 previous = entity->input().MousePosition;
            entity->ReplaceInput(position, position - previous, true, false);
        } else {
            input.CreateEntity()->AddInput(position, zero, true, false);
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        input.ReplaceInput(position, zero, false, false);
    }
}
