/*
 * Writes the level label, from the Registry on showing and from the notification when the number
 * changes.
 */
#include "ui/LevelTextBehaviour.hpp"

#include <string>

#include "config/Registry.hpp"
#include "core/Saturating.hpp"
#include "engine/Text.hpp"

void LevelTextBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
    _contexts->data.CreateEntity()->AddAnyLevelNumberListener(this);
}

void LevelTextBehaviour::OnShow() {
    // Stored numbers count from 0, so 0 reads as "Level 1".
    if (text != nullptr) text->text = "Level " + std::to_string(SaturatingAdd(Registry::LevelNo(), 1));
}

void LevelTextBehaviour::OnAnyLevelNumber(DataEntity*, int number) {
    if (text != nullptr) text->text = "Level " + std::to_string(SaturatingAdd(number, 1));
}
