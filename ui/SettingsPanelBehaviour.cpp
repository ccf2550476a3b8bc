#include "ui/SettingsPanelBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/UrlOpener.hpp"

void SettingsPanelBehaviour::OnShow() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(true);
}

void SettingsPanelBehaviour::OnHide() {
    Contexts::sharedInstance().uI.ReplaceSettingsPanel(false);
}

bool SettingsPanelBehaviour::OpenPrivacyPolicy() {
    return engine::UrlOpener::Open(Url);
}
