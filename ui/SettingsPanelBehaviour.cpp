#include "ui/SettingsPanelBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/UrlOpener.hpp"

void SettingsPanelBehaviour::OnShow() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(true);
    // Asked each time: a controller may have come or gone since.
    const bool rumble = engine::Engine::HasCurrent() && engine::Engine::Current().GetBackend().CanRumble();
    for (engine::GameObject* part : vibrationRow)
        if (part && part->ActiveSelf() != rumble) part->SetActive(rumble);
}

void SettingsPanelBehaviour::OnHide() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(false);
}

bool SettingsPanelBehaviour::OpenPrivacyPolicy() {
    return Url.empty() ? engine::UrlOpener::OpenFile(File) : engine::UrlOpener::Open(Url);
}
