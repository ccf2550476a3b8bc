#pragma once
// Push button: runs its listeners on a click.

#include <memory>

#include "engine/Selectable.hpp"
#include "engine/UiEvent.hpp"

namespace engine {

// Clicked when the pointer is released over the button that got the press. Listeners are not copied by
// GameObject::Instantiate: bindings are code, made by whoever creates the copy.
class Button final : public Selectable {
  public:
    Button() = default;
    UiEvent<>& OnClick() { return _onClick; }
    std::unique_ptr<Component> Clone() const override {
        return std::unique_ptr<Component>(new Button(*this));
    }

  protected:
    void OnClicked() override { _onClick.Invoke(); }

  private:
    Button(const Button& other) : Selectable(other) {}
    UiEvent<> _onClick;
};

}  // namespace engine
