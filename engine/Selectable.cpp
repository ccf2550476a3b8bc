#include "engine/Selectable.hpp"

#include "engine/Ui.hpp"

namespace engine {

// A control that goes away between press and release must not be clicked, nor left dangling.
void Selectable::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->Forget(this);
}

void Selectable::Detaching() {
    if (UiSystem* ui = UiSystem::Current()) ui->Forget(this);
}

}  // namespace engine
