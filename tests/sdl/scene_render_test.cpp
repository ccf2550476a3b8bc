// The 3D scene through the main camera: clear colour, lit cubes in their material colours, shared
// materials, sprites, world texts and particles.

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "RenderFixture.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"

namespace {

using engine::Color;
using engine::Float3;
using sdl_test::Family;

// Builds small scenes in front of one camera at z = -10, which looks towards larger z, and checks
// the picture by the colour family of its pixels. Each test places objects, calls Render(), and
// then reads the picture through FamilyAtWorld, FamilyAt, Count or the raw frame. Draw counts come
// from sdl->LastFrame(), which describes the latest Render(). A scene change therefore shows in
// the checks only after another Render().
class SceneRenderTest : public sdl_test::RenderTest {
  protected:
    // A skip in the base SetUp returns from that function alone, so IsSkipped() has to be asked
    // here before the camera is added.
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // This background counts as Family::Dark, which is what the tests expect wherever no
        // object is drawn.
        camera = AddCamera(Float3(0, 0, -10), Float3(0), Color(0.1f, 0.1f, 0.12f, 1));
    }

    engine::GameObject* AddCube(const std::string& name, Float3 at, engine::MaterialPtr material) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<engine::MeshRenderer>(engine->GetResources().GetMesh("Cube"),
                                                   std::move(material));
        return object;
    }

    // The line from the camera to a cube's centre passes through the cube, so the projected centre
    // lands on it unless something nearer covers it. The projection uses the camera as it stands
    // at the call.
    Family FamilyAtWorld(Float3 world) const {
        const Float3 p = camera->WorldToScreenPoint(world);
        return FamilyAt(p.x, p.y);
    }

    engine::Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, FillsTheFrameWithTheCameraBackground) {
    // Black also counts as dark, so a blue background tells a cleared frame from a black one.
    camera->backgroundColor = Color(0.2f, 0.5f, 0.9f, 1);
    Render();
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_FAMILY(Family::Blue, FamilyAt(5, 5));
    EXPECT_FAMILY(Family::Blue, FamilyAt(kWidth - 5, kHeight - 5));
}

TEST_F(SceneRenderTest, DrawsEachCubeInItsMaterialColourAtItsProjectedCentre) {
    // Six bright cubes stand in two rows at y = 2.5 and y = -2.5, with the dark one in the middle.
    // The gap tested at the end, (-1.25, 1.25), is half way between the pink cube and the middle
    // one.
    const std::tuple<Color, Family, Float3> cubes[] = {
        {Color(1.0f, 0.42f, 0.7f, 1), Family::Pink, Float3(-2.5f, 2.5f, 0)},
        {Color(1.0f, 0.85f, 0.2f, 1), Family::Yellow, Float3(0, 2.5f, 0)},
        {Color(0.25f, 0.5f, 1.0f, 1), Family::Blue, Float3(2.5f, 2.5f, 0)},
        {Color(0.9f, 0.2f, 0.2f, 1), Family::Red, Float3(-2.5f, -2.5f, 0)},
        {Color(0.6f, 0.3f, 0.85f, 1), Family::Purple, Float3(0, -2.5f, 0)},
        {Color(0.3f, 0.8f, 0.35f, 1), Family::Green, Float3(2.5f, -2.5f, 0)},
        {Color(0.15f, 0.15f, 0.17f, 1), Family::Dark, Float3(0, 0, 0)},
    };
    int i = 0;
    for (const auto& [color, family, at] : cubes)
        AddCube("Cube" + std::to_string(i++), at, engine::MakeMaterial("M", color));
    Render();
    for (const auto& [color, family, at] : cubes) {
        // The loop shares one expectation, so the trace tells which cube failed.
        SCOPED_TRACE(sdl_test::Name(family));
        EXPECT_FAMILY(family, FamilyAtWorld(at));
    }
    // Between the cubes the background shows.
    EXPECT_FAMILY(Family::Dark, FamilyAtWorld(Float3(-1.25f, 1.25f, 0)));
}

TEST_F(SceneRenderTest, EditingASharedMaterialRecoloursEveryUser) {
    auto shared = engine::MakeMaterial("Shared", Color(1.0f, 0.85f, 0.2f, 1));
    // Passing the pointer by name copies it, so both cubes use one material and the test keeps its
    // own handle for the edit below.
    AddCube("A", Float3(-1.5f, 0, 0), shared);
    AddCube("B", Float3(1.5f, 0, 0), shared);
    Render();
    EXPECT_FAMILY(Family::Yellow, FamilyAtWorld(Float3(-1.5f, 0, 0)));
    // The colour is changed in place and no renderer is told, so the next Render() has to notice
    // the edit by itself.
    shared->color = Color(0.3f, 0.8f, 0.35f, 1);
    Render();
    EXPECT_FAMILY(Family::Green, FamilyAtWorld(Float3(-1.5f, 0, 0)));
    EXPECT_FAMILY(Family::Green, FamilyAtWorld(Float3(1.5f, 0, 0)));
    // Cubes of one material go out in one instanced draw, however many rectangles were redrawn.
    EXPECT_GE(sdl->LastFrame().redrawnRects, 1);
    EXPECT_EQ(sdl->LastFrame().sceneCalls, 1);
}

TEST_F(SceneRenderTest, HidesInactiveAndDestroyedObjects) {
    auto* hidden =
        AddCube("Hidden", Float3(-1.5f, 0, 0), engine::MakeMaterial("R", Color(0.9f, 0.2f, 0.2f, 1)));
    auto* gone = AddCube("Gone", Float3(1.5f, 0, 0), engine::MakeMaterial("G", Color(0.3f, 0.8f, 0.35f, 1)));
    hidden->SetActive(false);
    // Neither cube has been drawn yet, so this checks that they stay out of the first frame. The
    // pointer must not be used after this call.
    engine::GameObject::Destroy(gone);
    Render();
    EXPECT_FAMILY(Family::Dark, FamilyAtWorld(Float3(-1.5f, 0, 0)));
    EXPECT_FAMILY(Family::Dark, FamilyAtWorld(Float3(1.5f, 0, 0)));
}

TEST_F(SceneRenderTest, NearerCubesCoverFartherOnes) {
    // Both cubes lie on the camera's axis and project to the same pixel. This one is 13 units from
    // the camera, the other 10.
    AddCube("Far", Float3(0, 0, 3), engine::MakeMaterial("B", Color(0.25f, 0.5f, 1.0f, 1)));
    AddCube("Near", Float3(0, 0, 0), engine::MakeMaterial("Y", Color(1.0f, 0.85f, 0.2f, 1)));
    Render();
    EXPECT_FAMILY(Family::Yellow, FamilyAtWorld(Float3(0, 0, 0)));
}

TEST_F(SceneRenderTest, DrawsPlainSpritesWorldTextsAndParticles) {
    auto* sprite = engine::GameObject::Create("Sprite");
    sprite->GetTransform()->SetPosition(Float3(-2.5f, 2.5f, 0));
    engine::Sprite plain;
    plain.name = "NoSuchIcon";  // no file: drawn as a plain rectangle in its colour
    plain.rect = engine::Rect{0, 0, 100, 100};
    // make_shared copies the sprite, so later edits to the local one would not reach the renderer.
    auto* renderer =
        sprite->AddComponent<engine::SpriteRenderer>(std::make_shared<const engine::Sprite>(plain));
    renderer->color = Color(0.3f, 0.8f, 0.35f, 1);

    auto* label = engine::GameObject::Create("Label");
    label->GetTransform()->SetPosition(Float3(0, -2.5f, 0));
    auto* text = label->AddComponent<engine::Text>("HHHH");
    text->fontSize = 150;
    text->color = Color(1.0f, 0.85f, 0.2f, 1);

    auto* burst = engine::GameObject::Create("Burst");
    burst->GetTransform()->SetPosition(Float3(2.5f, 2.5f, 0));
    auto* particles = burst->AddComponent<engine::ParticleSystem>(32);
    // With playOnAwake off, the burst relies on the Emit call below, and zero speed gives its
    // particles no drift away from the sampled point.
    particles->playOnAwake = false;
    particles->startSpeed = {0.0f, 0.0f};
    particles->startSize = {1.5f, 1.5f};
    particles->startColor = Color(0.9f, 0.2f, 0.2f, 1);
    // The material is white, so the red expected at the burst comes from startColor.
    burst->AddComponent<engine::ParticleRenderer>(engine::MakeMaterial("P", Color(1.0f)));
    particles->Emit(4);
    Render();

    EXPECT_FAMILY(Family::Green, FamilyAtWorld(Float3(-2.5f, 2.5f, 0)));
    EXPECT_FAMILY(Family::Red, FamilyAtWorld(Float3(2.5f, 2.5f, 0)));
    const Float3 c = camera->WorldToScreenPoint(Float3(0, -2.5f, 0));
    // A single pixel could fall between the strokes of the letters, so yellow is counted in a box
    // of about 120 by 40 pixels around the label.
    EXPECT_GT(Count(Family::Yellow, int(c.x) - 60, int(c.y) - 20, int(c.x) + 60, int(c.y) + 20), 100);
    // Sprites, texts and particles share the atlas: one draw for all three.
    EXPECT_EQ(sdl->LastFrame().sceneCalls, 1);
}

}  // namespace

namespace {

// Draws the scene at rest, shifted and at rest again, and compares the shifted picture with the
// first one pixel by pixel.
TEST_F(SceneRenderTest, AScreenShiftMovesTheWholeScenePictureByWholePixels) {
    AddCube("Cube", Float3(0, 0, 0), engine::MakeMaterial("Y", Color(1.0f, 0.85f, 0.2f, 1)));
    // See-through items are drawn over the copied meshes; they must move with them and stay in front.
    AddCube("Glass", Float3(0.6f, 0.5f, -1.0f), engine::MakeMaterial("G", Color(0.3f, 0.8f, 0.35f, 0.5f)));
    auto* sprite = engine::GameObject::Create("Sprite");
    sprite->GetTransform()->SetPosition(Float3(-0.8f, -0.6f, -0.8f));
    engine::Sprite plain;
    plain.name = "NoSuchIcon";
    plain.rect = engine::Rect{0, 0, 60, 60};
    sprite->AddComponent<engine::SpriteRenderer>(std::make_shared<const engine::Sprite>(plain))->color =
        Color(0.9f, 0.2f, 0.2f, 0.8f);
    Render();
    // The next Render() replaces frame, so the picture is copied first.
    const std::vector<std::uint8_t> rest = frame;
    constexpr int dx = 12, dy = -7;
    // Both axes are fractions of the screen height, so 12 / kHeight moves the picture 12 pixels
    // sideways even though the width differs.
    camera->screenShift = {float(dx) / float(kHeight), float(dy) / float(kHeight)};
    Render();
    const std::vector<std::uint8_t> shaken = frame;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Looks up where the pixel came from: (100, 100) shifted was (88, 107) at rest. Near
            // the borders the source falls outside, as x = 5 gives -7, and is clamped to the edge
            // pixel.
            const int sx = std::clamp(x - dx, 0, kWidth - 1), sy = std::clamp(y - dy, 0, kHeight - 1);
            // Pixels are stored row by row, four bytes each. The comparison reads the first three
            // and allows a difference of 3 in each.
            const std::uint8_t* a = &shaken[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
            const std::uint8_t* b = &rest[(std::size_t(sy) * kWidth + std::size_t(sx)) * 4];
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(int(a[c]) - int(b[c])) <= 3;
            differing += !same;
        }
    // Rasterised at moved positions, an edge pixel may round the other way.
    EXPECT_LE(differing, 40);
    EXPECT_FAMILY(Family::Yellow, FamilyAt(float(kWidth / 2 + dx), float(kHeight / 2 + dy)));
    // Back at rest, the frame is the first one again.
    camera->screenShift = {0.0f, 0.0f};
    Render();
    // No tolerance here: every byte must match, so a shift may leave nothing behind.
    EXPECT_EQ(frame, rest);
}

TEST_F(SceneRenderTest, ParticlesOnTheCanvasAreDrawnFlatInScreenPixels) {
    // Particles on a UI rectangle live in canvas units; seen through the scene camera they would lie far
    // behind it and never show.
    auto* canvas = AddCanvas();
    auto* object = engine::GameObject::Create("Sparks", canvas->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({10.0f, 10.0f});
    rect->SetAnchoredPosition({200.0f, 300.0f});
    auto* particles = object->AddComponent<engine::ParticleSystem>(8);
    particles->playOnAwake = false;
    particles->startSpeed = {0.0f, 0.0f};
    particles->startSize = {120.0f, 120.0f};  // canvas units: a quarter of that on a 270-pixel-wide screen
    particles->startColor = Color(0.9f, 0.2f, 0.2f, 1);
    object->AddComponent<engine::ParticleRenderer>(engine::MakeMaterial("P", Color(1.0f)));
    particles->Emit(4);
    Render();

    const engine::Float2 at = rect->ScreenCenter();
    EXPECT_FAMILY(Family::Red, FamilyAt(at.x, at.y));
    // The particles are about 30 pixels wide, 15 to each side of the centre, so this box of
    // roughly 16 by 16 pixels lies wholly inside them and must be nearly all red.
    EXPECT_GT(Count(Family::Red, int(at.x) - 8, int(at.y) - 8, int(at.x) + 8, int(at.y) + 8), 200);
    // This strip begins 25 pixels from the centre, beyond the 15 the particles reach, so red here
    // would mean they were drawn too large.
    EXPECT_EQ(Count(Family::Red, int(at.x) + 25, int(at.y) - 40, int(at.x) + 40, int(at.y) + 40), 0);
    // The particles must be counted among the interface's draws and not the scene's.
    EXPECT_EQ(sdl->LastFrame().sceneCalls, 0);
    EXPECT_GE(sdl->LastFrame().uiCalls, 1);
}

}  // namespace
