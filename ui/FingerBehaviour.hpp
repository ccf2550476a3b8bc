#pragma once

#include "ui/Widget.hpp"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

// A finger marker kept in the scene but never shown.
class FingerBehaviour final : public Widget {
  public:
    engine::GameObject* fingerParent = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::RectTransform* uiRoot = nullptr;

  protected:
    void OnCreate() override;
};
