#include "ui/LevelCompletedPanelBehaviour.hpp"

#include <string>

#include "core/Saturating.hpp"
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
}  // namespace

void LevelCompletedPanelBehaviour::OnShow() {
    _contexts = &Contexts::sharedInstance();
    if (_coinText != nullptr && _contexts->data.hasEarning())
        _coinText->text = std::to_string(_contexts->data.earning().Value);
}

void LevelCompletedPanelBehaviour::OnHide() {
    _continueClicked = false;
}

void LevelCompletedPanelBehaviour::Claim() {
    if (_continueClicked || _moneyImages.empty()) return;
    _continueClicked = true;
    if (_contexts == nullptr) _contexts = &Contexts::sharedInstance();

    Float2 screen = _contexts->data.hasScreenSize() ? _contexts->data.screenSize().Size : Float2(1080, 1920);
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

        engine::UiTween::AnchorPos(coin, MoneyIconSetup.FinalAnchorPos, kFlightTime)
            .SetDelay(kScatterTime)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([this, coin, first] {
                if (first) LandFirstCoin();
                coin->GetGameObject()->SetActive(false);
            });
    }
}

void LevelCompletedPanelBehaviour::LandFirstCoin() {
    auto& data = _contexts->data;
    int count = data.hasCurrency() ? data.currency().Count : 0;
    int earning = data.hasEarning() ? data.earning().Value : 0;
    data.ReplaceCurrency(SaturatingAdd(count, earning));
    Extentions::RequestHaptic(*_contexts, engine::HapticPreset::LightImpact);
    Continue();
}

void LevelCompletedPanelBehaviour::Continue() {
    if (_contexts == nullptr) _contexts = &Contexts::sharedInstance();
    _contexts->level.ReplaceLevelStage(Stage::MainMenu);
}
