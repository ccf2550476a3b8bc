/*
 * Starts an endless eased pulse on creation, scaling to 1.2 and back, 0.4 seconds each way.
 */
#include "ui/TapToStartBehaviour.hpp"

#include "engine/Transform.hpp"
#include "engine/Tween.hpp"

void TapToStartBehaviour::OnCreate() {
    engine::Tween::Scale(GetTransform(), 1.2f, 0.4f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(GetTransform())
        .SetLink(GetGameObject());
}
