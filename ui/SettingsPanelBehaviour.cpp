/*
 * Publishes the panel's open state to the UI context, fits the vibration row to the platform and
 * opens the privacy page.
 */
#include "ui/SettingsPanelBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"

void SettingsPanelBehaviour::OnShow() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(true);
    // Asked each time: a controller may have come or gone since.
    const bool rumble = engine::Engine::HasCurrent() && engine::Engine::Current().GetPlatform().CanRumble();
    for (engine::GameObject* part : vibrationRow)
        if (part && part->ActiveSelf() != rumble) part->SetActive(rumble);
}

void SettingsPanelBehaviour::OnHide() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(false);
}

// Needs a current engine; unlike OnShow(), it does not check for one first.
bool SettingsPanelBehaviour::OpenPrivacyPolicy() {
    engine::Engine& engine = engine::Engine::Current();
    return Url.empty() ? engine.OpenFile(File) : engine.OpenUrl(Url);
}
