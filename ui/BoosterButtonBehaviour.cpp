/*
 * Draws one booster button and handles its presses. Nothing about coins, level or stock is cached:
 * SetButton reads them afresh from the contexts and the Registry, on show, on a currency change
 * and after a press. A press cancels the booster if it is already armed; otherwise it buys one
 * when the stock is empty, then arms it through the game's BoosterUse. OnCreate has to run first,
 * as it sets the contexts pointer that the other methods follow.
 */
#include "ui/BoosterButtonBehaviour.hpp"

#include <string>

#include <fmt/format.h>

#include "config/BoosterConfig.hpp"
#include "config/Registry.hpp"
#include "core/Saturating.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Graphic.hpp"
#include "engine/Math.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"

namespace {
int Coins(Contexts& contexts) {
    return contexts.data.hasCurrency() ? contexts.data.currency().Count : 0;
}
// The stored level number counts from zero: 4 is shown as 5, and no number at all as 1. The
// saturating add keeps the largest int from overflowing.
int LevelShown(Contexts& contexts) {
    return SaturatingAdd(contexts.data.hasLevelNumber() ? contexts.data.levelNumber().Number : 0, 1);
}
}  // namespace

void BoosterButtonBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
    _contexts->data.CreateEntity()->AddAnyCurrencyListener(this);
    if (rewardParent != nullptr) rewardParent->SetActive(false);
}

void BoosterButtonBehaviour::OnShow() {
    SetButton();
}

void BoosterButtonBehaviour::OnAnyCurrency(DataEntity*, int) {
    SetButton();
}

// Opens at the opening level itself: with an opening level of 5, a stored number of 3 (shown as 4)
// is locked and 4 (shown as 5) is not. The config is read unchecked, so callers first make sure it
// is there.
bool BoosterButtonBehaviour::IsLocked() const {
    const IBoosterConfig* config = _contexts->config.boosterConfig().value;
    return LevelShown(*_contexts) < config->GetOpeningLevel(boosterType);
}

void BoosterButtonBehaviour::SetButton() {
    // The switch button has no lock, price or stock to show, so it keeps the look it was built
    // with.
    if (boosterType == BoosterType::ChangeSlots || !_contexts->config.hasBoosterConfig()) return;
    const IBoosterConfig* config = _contexts->config.boosterConfig().value;
    const int open = config->GetOpeningLevel(boosterType);
    const int price = config->GetPrice(boosterType);
    const int coins = Coins(*_contexts);
    const int stock = Registry::GetBoosterCount(boosterType);
    if (IsLocked()) {
        if (button != nullptr) button->SetInteractable(false);
        if (counterParent != nullptr) counterParent->SetActive(false);
        if (rewardParent != nullptr) rewardParent->SetActive(false);
        if (priceParent != nullptr) priceParent->SetActive(false);
        if (unlockLevelText != nullptr) unlockLevelText->text = fmt::format("LEVEL {0}", open);
        if (lockParent != nullptr) lockParent->SetActive(true);
    } else {
        // A booster in stock is enough without coins, and enough coins are enough without stock.
        if (button != nullptr) button->SetInteractable(stock > 0 || coins >= price);
        if (lockParent != nullptr) lockParent->SetActive(false);
        if (priceText != nullptr) priceText->text = std::to_string(price);
        if (counterParent != nullptr) {
            if (countText != nullptr) countText->text = std::to_string(stock);
            // The counter hides at zero stock; the price stays visible either way.
            counterParent->SetActive(stock > 0);
        }
        if (priceParent != nullptr) priceParent->SetActive(true);
    }
    SetGraphics();
}

void BoosterButtonBehaviour::SetGraphics() {
    if (!_contexts->config.hasBoosterConfig()) return;
    const int price = _contexts->config.boosterConfig().value->GetPrice(boosterType);
    const bool usable =
        !IsLocked() && (Coins(*_contexts) >= price || Registry::GetBoosterCount(boosterType) > 0);
    // White when a press could arm the booster, half grey when it could not. The condition is the
    // one that decides the button's interactable state above, so the two have to change together.
    const float x = usable ? 1.0f : 0.5f;
    for (auto* graphic : graphics) {
        if (graphic != nullptr) graphic->SetColor(engine::Color(x, x, x, 1.0f));
    }
}

void BoosterButtonBehaviour::OnBoosterButtonClicked() {
    if (_contexts->game.isInputInterruption()) return;
    if (boosterType == BoosterType::ChangeSlots) {
        UseBooster();
        return;
    }
    // A locked button takes no press, even one that reaches it from a script.
    if (!_contexts->config.hasBoosterConfig() || IsLocked()) return;
    auto& game = _contexts->game;
    // Pressed again: the selection is cancelled; the bought booster stays in stock.
    if (game.hasBoosterUse() && game.boosterUse().BoosterType == boosterType) {
        game.RemoveBoosterUse();
        SetButton();
        return;
    }
    const int price = _contexts->config.boosterConfig().value->GetPrice(boosterType);
    const int coins = Coins(*_contexts);
    const int stock = Registry::GetBoosterCount(boosterType);
    if (coins < price && stock <= 0) {
        // Switching to a booster that cannot be had cancels the other one, spending nothing.
        if (game.hasBoosterUse()) game.RemoveBoosterUse();
        return;
    }
    // Reached with an empty stock only if coins cover the price, so the subtraction cannot go
    // below zero. With 100 coins, a price of 30 and no stock, the press leaves 70 coins and a
    // stock of 1. Arming takes nothing from the stock here.
    if (stock <= 0) {
        Registry::SetBoosterCount(boosterType, SaturatingAdd(stock, 1));
        _contexts->data.ReplaceCurrency(coins - price);
    }
    game.ReplaceBoosterUse(boosterType);
    SetButton();
}

void BoosterButtonBehaviour::UseBooster() {
    RotateButton();
    _contexts->game.ReplaceBoosterUse(BoosterType::ChangeSlots);
}

void BoosterButtonBehaviour::RotateButton() {
    if (rotateTransform == nullptr) return;
    // A press during a running turn stops it and starts again from upright, so the new turn does
    // not begin at a slanted angle.
    engine::Tween::Kill(rotateTransform);
    rotateTransform->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Transform* icon = rotateTransform;
    // Half a turn in a quarter of a second. OnComplete puts the rotation back to none, so the next
    // press starts from the same pose.
    engine::Tween::LocalRotate(icon, engine::Float3(0.0f, 0.0f, -180.0f), 0.25f,
                               engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([icon] { icon->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)); });
}
