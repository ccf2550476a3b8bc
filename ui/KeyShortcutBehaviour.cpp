#include "ui/KeyShortcutBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Button.hpp"

void KeyShortcutBehaviour::Update() {
    if (!button) return;
    bool pressed = false;
    for (engine::Key key : keys)
        pressed = pressed || engine::Input::GetKeyDown(key);
    if (!pressed) return;
    Contexts& contexts = Contexts::sharedInstance();
    UIContext& ui = contexts.uI;
    if (ui.isPaused() || (ui.hasSettingsPanel() && ui.settingsPanel().IsActive)) return;
    // A block carried by the cursor is let go or put back first, as a hand would before pressing.
    if (contexts.input.hasBoardCursor() && contexts.input.boardCursor().Holding) return;
    button->Click();
}
