/*
 * Sells upgrades of one type for coins and shows whether the next one can be paid for. OnStart
 * creates a linked UI entity that carries the level loaded from the Registry, and Price is worked
 * out from that level. Currency notifications refresh the look, while OnClick checks the coins
 * itself before it pays and raises the level.
 */
#include "ui/IncrementalButtonBehaviour.hpp"

#include "config/GameConfig.hpp"
#include "config/Registry.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"
#include "systems/Extentions.hpp"
#include "views/EntityLink.hpp"

namespace {
const char* TypeName(IncrementalButtonType type) {
    switch (type) {
        case IncrementalButtonType::Range:
            return "Range";
        case IncrementalButtonType::Damage:
            return "Damage";
        case IncrementalButtonType::FireRate:
            return "FireRate";
        case IncrementalButtonType::Income:
            return "Income";
    }
    // Reached only by a value outside the four cases; the switch has no default, so compilers that
    // check enum switches can point out a missing type.
    return "";
}
}  // namespace

int IncrementalButtonBehaviour::Level() const {
    return _linkedEntity != nullptr ? _linkedEntity->incrementalButton().Level : 1;
}

void IncrementalButtonBehaviour::OnStart() {
    _contexts = &Contexts::sharedInstance();
    _linkedEntity = _contexts->uI.CreateEntity();
    LinkObject(GetGameObject(), _linkedEntity);
    // Has to come before Initialize, which asks for Price and so reads this component.
    _linkedEntity->AddIncrementalButton(ButtonType, Registry::GetIncrementalLevel(ButtonType));
    Initialize();
}

void IncrementalButtonBehaviour::Initialize() {
    DataEntity* currency = _contexts->data.currencyEntity();
    // The listener needs an entity to sit on even when no currency has been set yet.
    if (currency == nullptr) currency = _contexts->data.CreateEntity();
    currency->AddAnyCurrencyListener(this);
    if (priceText != nullptr) priceText->text = "$ " + Extentions::NumberToString(Price());
    if (typeText != nullptr) typeText->text = TypeName(ButtonType);
    // Called by hand so that the colours are right at once, not only after the first change of
    // coins.
    OnAnyCurrency(nullptr, Registry::CoinCount());
}

void IncrementalButtonBehaviour::TrySetSprite() {
    if (!_contexts->config.hasGameConfig() || image == nullptr) return;
    const auto& sprites = _contexts->config.gameConfig().value->IncrementalButtonSprites();
    auto index = std::size_t(ButtonType);
    if (index < sprites.size()) {
        if (auto sprite = engine::Engine::Current().GetResources().FindSprite(sprites[index]))
            image->SetSprite(std::move(sprite));
    }
    _spriteSet = true;
}

void IncrementalButtonBehaviour::OnAnyCurrency(DataEntity*, int count) {
    if (_contexts == nullptr) return;
    // Tried again on each notification until the game config and the image are there.
    if (!_spriteSet) TrySetSprite();
    if (!_contexts->config.hasGameConfig()) return;
    const IGameConfig* config = _contexts->config.gameConfig().value;
    // Having exactly the price is enough: at level 1, 200 coins pass and 199 do not.
    const bool affordable = count >= Price();
    if (button != nullptr) button->SetInteractable(affordable);
    Color color = affordable ? config->ActiveTextColor() : config->InactiveTextColor();
    if (priceText != nullptr) priceText->color = color;
    if (typeText != nullptr) typeText->color = color;
}

void IncrementalButtonBehaviour::OnClick() {
    if (_linkedEntity == nullptr) return;
    int coins = _contexts->data.hasCurrency() ? _contexts->data.currency().Count : 0;
    // Level and price are read before anything changes. With 500 coins at level 2 the price is
    // 400, so 100 coins remain, the level becomes 3 and the label shows 600.
    const int level = Level();
    const int price = Price();
    // A level below 0 (a hand-edited save) would make the price a gift.
    if (price < 0 || coins < price) return;
    _contexts->data.ReplaceCurrency(coins - price);
    Registry::SetIncrementalLevel(ButtonType, SaturatingAdd(level, 1));
    _linkedEntity->ReplaceIncrementalButton(ButtonType, SaturatingAdd(level, 1));
    if (priceText != nullptr) priceText->text = "$" + Extentions::NumberToString(Price());
}
