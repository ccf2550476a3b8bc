#include "ui/SettingsPanelBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"

void SettingsPanelBehaviour::OnShow() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(true);
}

void SettingsPanelBehaviour::OnHide() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(false);
}

bool SettingsPanelBehaviour::OpenPrivacyPolicy() {
    return engine::Engine::Current().OpenUrl(Url);
}
