#pragma once
// A headless engine with a UI system and one canvas, plus helpers to build and click UI in tests.

#include <memory>
#include <string>

#include "engine/Canvas.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Ui.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace testing_support {

class UiScene {
  public:
    explicit UiScene(int width = 1080, int height = 1920) {
        auto backend = std::make_unique<engine::HeadlessBackend>();
        backend->SetScreen(width, height);
        this->backend = backend.get();
        engine = std::make_unique<engine::Engine>(std::move(backend));
        ui = std::make_unique<engine::UiSystem>(*engine);
        engine->RunFrame();  // takes in the screen size
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    ~UiScene() {
        ui.reset();
        engine.reset();
    }

    // An image of `size` canvas units at `position` from the parent's centre.
    engine::Image* AddImage(const std::string& name, engine::Float2 position, engine::Float2 size,
                            engine::GameObject* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, (parent ? parent : canvasObject)->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object->AddComponent<engine::Image>();
    }

    // Press and release button 0 at screen points, one frame each.
    void Click(engine::Float2 down, engine::Float2 up) {
        backend->SetPointer(down.x, down.y, true);
        engine->RunFrame();
        backend->SetPointer(up.x, up.y, false);
        engine->RunFrame();
    }
    void Click(engine::Float2 at) { Click(at, at); }

    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UiSystem> ui;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace testing_support
