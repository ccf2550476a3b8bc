/*
 * Polls the preference store each frame and switches the text's object to match, calling SetActive
 * only when the state differs.
 */
#include "ui/SaveNoticeBehaviour.hpp"

#include "engine/GameObject.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/Text.hpp"

SaveNoticeBehaviour::SaveNoticeBehaviour(engine::PreferenceStore& store, engine::Text& text)
    : _store(store), _text(text) {}

void SaveNoticeBehaviour::Update() {
    const bool failing = _store.WritesFailing();
    if (_text.GetGameObject()->ActiveSelf() != failing) _text.GetGameObject()->SetActive(failing);
}
