/*
 * Shows the coins owned, updated by a currency listener and read again on each show.
 */
#include "ui/CoinTextBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Text.hpp"
#include "systems/Extentions.hpp"

void CoinTextBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
    _contexts->data.CreateEntity()->AddAnyCurrencyListener(this);
}

void CoinTextBehaviour::OnShow() {
    // The handler ignores its entity, so null will do here.
    if (_contexts->data.hasCurrency()) OnAnyCurrency(nullptr, _contexts->data.currency().Count);
}

void CoinTextBehaviour::OnAnyCurrency(DataEntity*, int count) {
    if (text != nullptr) text->text = "$" + Extentions::NumberToString(count);
}
