/*
 * Hides its own object as soon as it is created.
 */
#include "ui/FingerBehaviour.hpp"

#include "engine/GameObject.hpp"

void FingerBehaviour::OnCreate() {
    GetGameObject()->SetActive(false);
}
