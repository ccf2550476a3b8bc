// The interface's surfaces and big texts as drawn: rounded, shaded cards, and texts with a rim and a
// drop shadow, through the same painter every drawing backend uses.

#include "RenderFixture.hpp"
#include "engine/Image.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Text.hpp"

namespace {

using engine::Color;
using sdl_test::Family;

class UiRenderTest : public sdl_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        AddCamera(engine::Float3(0, 0, -10), engine::Float3(0), Color(0.2f, 0.5f, 0.9f, 1));
        canvas = AddCanvas();
    }

    engine::RectTransform* AddRect(const char* name, engine::Float2 size) {
        auto* object = engine::GameObject::Create(name, canvas->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, RoundedCardsLeaveTheirCornersClearAndShadeDownwards) {
    auto* rect = AddRect("Card", {800.0f, 400.0f});  // canvas units: a quarter of that in pixels here
    auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
    image->SetColor(Color(0.3f, 0.8f, 0.35f, 1));
    image->SetSurface({80.0f, 0.5f, 0.0f});
    Render();

    const auto c = rect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const engine::Float2 mid = rect->ScreenCenter();
    EXPECT_FAMILY(Family::Green, FamilyAt(mid.x, mid.y));
    for (const engine::Float2& corner : c) {
        const engine::Float2 in = corner + (mid - corner) * 0.03f;  // just inside the rectangle's corner
        EXPECT_FAMILY(Family::Blue, FamilyAt(in.x, in.y));
    }
    const Color top = Pixel(mid.x, c[1].y - 3.0f), bottom = Pixel(mid.x, c[0].y + 3.0f);
    EXPECT_GT(top.g, bottom.g + 0.1f);
}

TEST_F(UiRenderTest, BigTextsGetTheirRimAndShadow) {
    auto* rect = AddRect("Title", {1000.0f, 400.0f});
    auto* text = rect->GetGameObject()->AddComponent<engine::Text>("HHHH");
    text->fontSize = 240;
    text->color = Color(1.0f);
    const auto around = [&](Family f) {
        const engine::Float2 mid = rect->ScreenCenter();
        return Count(f, int(mid.x) - 100, int(mid.y) - 50, int(mid.x) + 100, int(mid.y) + 50);
    };
    Render();
    const int plainDark = around(Family::Dark), plainRed = around(Family::Red);
    const int plainLight = around(Family::Light);
    ASSERT_GT(plainLight, 200);

    text->effects.outlineColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    text->effects.outline = 0.08f;
    Render();
    EXPECT_GT(around(Family::Dark), plainDark + 150);
    // The rim lies behind the glyphs: their faces stay as they were.
    EXPECT_GT(around(Family::Light), plainLight * 9 / 10);

    text->effects = {};
    text->effects.shadowColor = Color(0.9f, 0.1f, 0.1f, 1.0f);
    text->effects.shadow = {0.06f, -0.06f};
    Render();
    EXPECT_GT(around(Family::Red), plainRed + 100);
}

}  // namespace

TEST_F(UiRenderTest, GraphicsWithoutAreaCostNoRedrawWhenTheyChange) {
    // Marks folded away to nothing (the colour chart's while it is closed) keep changing colour.
    auto* flat = AddRect("Flat", {0.0f, 0.0f})->GetGameObject()->AddComponent<engine::Image>();
    auto* thin = AddRect("Thin", {120.0f, 0.0f})->GetGameObject()->AddComponent<engine::Image>();
    auto* seen = AddRect("Seen", {120.0f, 120.0f})->GetGameObject()->AddComponent<engine::Image>();
    seen->SetColor(Color(1, 1, 1, 1));
    Render();
    Render();
    for (int i = 0; i < 3; ++i) {
        const Color c(0.2f * float(i), 1.0f, 0.5f, 1.0f);
        flat->SetColor(c);
        thin->SetColor(c);
        Render();
        EXPECT_EQ(sdl->LastFrame().redrawnRects, 0) << "frame " << i;
    }
    seen->SetColor(Color(1, 0, 0, 1));
    Render();
    EXPECT_GT(sdl->LastFrame().redrawnRects, 0);
}
