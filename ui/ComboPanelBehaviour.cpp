/*
 * Shows the combo message and its timer bar. OnShow resets both, then OnStart puts three listeners
 * on one game entity, and their calls change the text and the fill. Praise and the combo counter
 * write to the same text, so the later of the two stays.
 */
#include "ui/ComboPanelBehaviour.hpp"

#include "config/BlockConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "ui/GameUiBuild.hpp"

void ComboPanelBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
}

void ComboPanelBehaviour::OnShow() {
    if (scoreText != nullptr) {
        scoreText->text = "COMBO!";
        scoreText->color = ui::kGold;
    }
    if (fillImage != nullptr) fillImage->SetFillAmount(1.0f);
}

void ComboPanelBehaviour::OnStart() {
    auto* listener = _contexts->game.CreateEntity();
    listener->AddAnyComboTimerListener(this);
    listener->AddAnyComboCounterListener(this);
    listener->AddAnyToastTextListener(this);
}

void ComboPanelBehaviour::OnAnyToastText(GameEntity* entity, const std::string& text, Color color) {
    // Toasts of other kinds arrive here too and are left alone.
    if (scoreText == nullptr || !entity->hasAsset() || entity->asset().Name != "PraiseText") return;
    scoreText->text = text;
    scoreText->color = Color(color.r, color.g, color.b, 1.0f);
    engine::Transform* t = scoreText->GetTransform();
    // Stops a pop still running, so two tweens do not pull at the scale together.
    engine::Tween::Kill(t);
    t->SetLocalScale(Float3(1.25f));
    engine::Tween::Scale(t, Float3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
}

void ComboPanelBehaviour::OnAnyComboTimer(GameEntity*, float value) {
    if (fillImage == nullptr || !_contexts->config.hasBlockConfig()) return;
    // Image clamps the fill, so a zero combo time shows an empty bar rather than NaN.
    fillImage->SetFillAmount(value / _contexts->config.blockConfig().value->ComboTime());
}

void ComboPanelBehaviour::OnAnyComboCounter(GameEntity*, int value) {
    // A count of 0 or 1 is no combo yet, so the current message stays. From 4 upwards the text
    // remains at X3.
    if (scoreText == nullptr || value <= 1) return;
    scoreText->color = ui::kGold;
    if (value == 2) {
        scoreText->text = "COMBO!";
    } else if (value == 3) {
        scoreText->text = "COMBO X2!";
    } else {
        scoreText->text = "COMBO X3!";
    }
}
