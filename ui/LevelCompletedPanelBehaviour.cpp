/*
 * Fills the win panel and pays the reward through a coin animation that ends by moving the level
 * stage on. The summary text is taken when the win is announced, shown by OnShow and dropped by
 * OnHide. Claim starts the coins, and the landing of the first one adds the earning to the
 * currency and calls Continue. The tween callbacks use this object and its coins, so both have to
 * outlive the flight.
 */
#include "ui/LevelCompletedPanelBehaviour.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/LevelConfig.hpp"
#include "core/Saturating.hpp"
#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/Haptics.hpp"
#include "engine/Random.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Text.hpp"
#include "engine/UiTween.hpp"
#include "systems/Extentions.hpp"

namespace {
constexpr float kPopTime = 0.2f;
constexpr float kScatterTime = 0.2f;
constexpr float kScatter = 100.0f;
constexpr float kFlightTime = 1.0f;
// 8 loops of 0.15 s make 1.2 s, the same as 0.2 s of scatter plus 1 s of flight.
constexpr int kBreaths = 8;  // about the coins' flight
}  // namespace

// Missing data falls back to level 1, score 0 and target 0, so the line can be built at any
// moment.
void LevelSummary(Contexts& contexts, std::string& out) {
    const int level = contexts.data.hasLevelNumber() ? contexts.data.levelNumber().Number + 1 : 1;
    const int score = contexts.game.hasScore() ? contexts.game.score().Value : 0;
    const int target = contexts.config.hasLevelConfig() && contexts.config.levelConfig().value
                           ? contexts.config.levelConfig().value->TargetScore()
                           : 0;
    char text[96];
    const int n = std::snprintf(text, sizeof text, "Level %d   Score %d / %d", level, score, target);
    // snprintf returns a negative value on an error and the full untruncated length when the
    // buffer is too small; the clamp keeps the count between 0 and 95, the characters the buffer
    // can really hold.
    out.assign(text, std::size_t(std::clamp(n, 0, int(sizeof text) - 1)));
}

void LevelCompletedPanelBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
    _contexts->game.CreateEntity()->AddAnyLevelCompletedListener(this);
}

void LevelCompletedPanelBehaviour::OnAnyLevelCompleted(GameEntity*) {
    // The flag is checked again, so a notification that arrives with it cleared does not overwrite
    // the kept text.
    if (_contexts != nullptr && _contexts->game.isLevelCompleted()) LevelSummary(*_contexts, _summary);
}

void LevelCompletedPanelBehaviour::OnShow() {
    _contexts = &Contexts::sharedInstance();
    if (_coinText != nullptr && _contexts->data.hasEarning())
        _coinText->text = std::to_string(_contexts->data.earning().Value);
    if (summaryText != nullptr) {
        // With no text kept from a win, the line is built from the current data instead.
        if (_summary.empty())
            LevelSummary(*_contexts, summaryText->text);
        else
            summaryText->text = _summary;
    }
    if (claimButton != nullptr) {
        // A claim from an earlier showing may have left the button small or still breathing.
        engine::UiTween::Kill(claimButton);
        claimButton->GetTransform()->SetLocalScale(Float3(1.0f));
    }
    // The stars pop in one after another.
    float delay = 0.15f;
    // Starts are 0.2 s apart: three stars begin at 0.15, 0.35 and 0.55 s, and the last is full
    // size at 0.9 s.
    for (engine::RectTransform* star : stars) {
        engine::UiTween::Kill(star);
        star->GetTransform()->SetLocalScale(Float3(0.0f));
        engine::UiTween::Scale(star, 1.0f, 0.35f).SetDelay(delay).SetEase(engine::Ease::OutBack);
        delay += 0.2f;
    }
}

void LevelCompletedPanelBehaviour::OnHide() {
    // Allows a claim again at the next showing.
    _continueClicked = false;
    _summary.clear();
}

void LevelCompletedPanelBehaviour::Claim() {
    // The flag stops a second press from paying twice. Without coins nothing could land and pay,
    // so the claim is not even started.
    if (_continueClicked || _moneyImages.empty()) return;
    _continueClicked = true;
    // Pressed in, then breathing while the coins are on their way.
    if (claimButton != nullptr) {
        engine::UiTween::Kill(claimButton);
        claimButton->GetTransform()->SetLocalScale(Float3(0.88f));
        engine::UiTween::Scale(claimButton, 0.96f, 0.15f).SetLoops(kBreaths, engine::LoopType::Yoyo);
    }
    if (_contexts == nullptr) _contexts = &Contexts::sharedInstance();

    Float2 screen = _contexts->data.hasScreenSize() ? _contexts->data.screenSize().Size : Float2(1080, 1920);
    // Half the screen is taken off because positions count from FinalAnchor, by default (1, 1): a
    // 1080 by 1920 screen shifts the start by (-540, -960).
    Float2 start = MoneyIconSetup.InitialAnchorPos + screen * -0.5f;
    for (std::size_t i = 0; i < _moneyImages.size(); ++i) {
        engine::RectTransform* coin = _moneyImages[i];
        const bool first = i == 0;
        coin->GetGameObject()->SetActive(true);
        coin->SetAnchors(MoneyIconSetup.FinalAnchor, MoneyIconSetup.FinalAnchor);
        coin->SetAnchoredPosition(start);
        coin->GetTransform()->SetLocalScale(Float3(0.0f));

        auto pop = engine::UiTween::Scale(coin, 1.0f, kPopTime).SetEase(engine::Ease::InOutSine);
        if (first)
            pop.OnComplete(
                [this] { Extentions::RequestHaptic(*_contexts, engine::HapticPreset::LightImpact); });

        float rx = engine::Random::Range(-kScatter, kScatter);
        float ry = engine::Random::Range(-kScatter, kScatter);
        engine::UiTween::AnchorPos(coin, start + Float2(rx, ry), kScatterTime)
            .SetEase(engine::Ease::InOutSine);

        // The delay equals the scatter time, so this move takes over where the scatter ends
        // instead of competing for the same position.
        engine::UiTween::AnchorPos(coin, MoneyIconSetup.FinalAnchorPos, kFlightTime)
            .SetDelay(kScatterTime)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([this, coin] {
                // Two pointers: small enough for the callback to be kept without an allocation.
                if (coin == _moneyImages.front()) LandFirstCoin();
                coin->GetGameObject()->SetActive(false);
            });
    }
}

// Runs for the first coin only, so the reward is added once however many coins fly. The balance is
// read here, at landing, so changes made during the flight are kept.
void LevelCompletedPanelBehaviour::LandFirstCoin() {
    auto& data = _contexts->data;
    int count = data.hasCurrency() ? data.currency().Count : 0;
    int earning = data.hasEarning() ? data.earning().Value : 0;
    data.ReplaceCurrency(SaturatingAdd(count, earning));
    Extentions::RequestHaptic(*_contexts, engine::HapticPreset::LightImpact);
    Continue();
}

// Only changes the stage and pays nothing; GuiManager answers MainMenu by starting play.
void LevelCompletedPanelBehaviour::Continue() {
    if (_contexts == nullptr) _contexts = &Contexts::sharedInstance();
    _contexts->level.ReplaceLevelStage(Stage::MainMenu);
}
