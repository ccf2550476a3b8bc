#include "ui/ComboPanelBehaviour.hpp"

#include "config/BlockConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"

void ComboPanelBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
}

void ComboPanelBehaviour::OnShow() {
    if (scoreText != nullptr) scoreText->text = "COMBO!";
    if (fillImage != nullptr) fillImage->SetFillAmount(1.0f);
}

void ComboPanelBehaviour::OnStart() {
    auto* listener = _contexts->game.CreateEntity();
    listener->AddAnyComboTimerListener(this);
    listener->AddAnyComboCounterListener(this);
}

void ComboPanelBehaviour::OnAnyComboTimer(GameEntity*, float value) {
    if (fillImage == nullptr || !_contexts->config.hasBlockConfig()) return;
    // Image clamps the fill, so a zero combo time shows an empty bar rather than NaN.
    fillImage->SetFillAmount(value / _contexts->config.blockConfig().value->ComboTime());
}

void ComboPanelBehaviour::OnAnyComboCounter(GameEntity*, int value) {
    if (scoreText == nullptr || value <= 1) return;
    if (value == 2) {
        scoreText->text = "COMBO!";
    } else if (value == 3) {
        scoreText->text = "COMBO X2!";
    } else {
        scoreText->text = "COMBO X3!";
    }
}
