// Effect views: particle material and tint, a cube's burst, the armed booster's veil, sounds, floating
// texts, and the hue cycle.

#include <gtest/gtest.h>

#include <cmath>

#include "common/ViewFixture.hpp"
#include "engine/Image.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/Text.hpp"
#include "engine/Tween.hpp"
#include "views/BoardDimBehaviour.hpp"
#include "views/ColorHueAnimation.hpp"
#include "views/ParticleBehaviour.hpp"
#include "views/SoundBehaviour.hpp"
#include "views/ToastTextBehaviour.hpp"

namespace view_test {
namespace {

// Checks effect views by creating entities, running frames so that views are bound to them, and
// reading the state of those views. The helpers only build the entity; its view exists after the
// next Frame, so ViewOf comes after that call. Marking an entity destroyed returns its view for
// reuse by a later entity with the same asset name, and several tests use this to look for state
// left over from the first use. The board dimmer and the hue animation are not spawned this way:
// their fixtures add them straight to scene objects.
class EffectViewTest : public ViewFixture {
  protected:
    GameEntity* Particle(const std::string& name, bool changeMaterial, int index, bool changeColor = false,
                         Color color = Color(1.0f)) {
        GameEntity* e = Entity(name, Float3(1, 1, 2));
        // AddParticle takes the colour flag before the material flag, the reverse of this helper's
        // order. Both are bool, so swapping them would compile without complaint.
        e->AddParticle(changeColor, changeMaterial, index, color);
        return e;
    }
    GameEntity* Toast(Float3 position) {
        GameEntity* e = Entity("ToastText", position);
        // A quarter turn about x lays the text flat, and the toast test checks that the view takes
        // this rotation over.
        e->ReplaceRotation(Float3(90, 0, 0));
        e->AddToastText("+3", Color(1.0f));
        return e;
    }
};

struct MaterialIndexCase {
    int index;
    const char* material;
};

class ParticleMaterialTest : public EffectViewTest,
                             public ::testing::WithParamInterface<MaterialIndexCase> {};

TEST_P(ParticleMaterialTest, IndexPicksTheExplosionMaterial) {
    GameEntity* e = Particle("ExplosionParticle", true, GetParam().index);
    Frame();
    auto* view = ViewOf<ParticleBehaviour>(e);
    ASSERT_EQ(view->materialChangeParticles.size(), 1u);
    EXPECT_EQ(view->materialChangeParticles[0]->sharedMaterial->name, GetParam().material);
}

// 7 and -1 end at the same PDead as index 0, so an index without a material of its own falls back
// instead of failing.
INSTANTIATE_TEST_SUITE_P(Indices, ParticleMaterialTest,
                         ::testing::Values(MaterialIndexCase{0, "PDead"}, MaterialIndexCase{1, "PPink"},
                                           MaterialIndexCase{4, "PRed"}, MaterialIndexCase{6, "PGreen"},
                                           MaterialIndexCase{7, "PDead"}, MaterialIndexCase{-1, "PDead"}));

TEST_F(EffectViewTest, ParticlePlaysWhereItsEntityIsAndStopsWhenDestroyed) {
    // The material flag is off, so index 0 plays no part; the colour flag is on, so the given
    // colour must reach startColor.
    GameEntity* e = Particle("SmokeParticle", false, 0, true, Color(0.2f, 0.4f, 0.6f, 1.0f));
    Frame();
    auto* view = ViewOf<ParticleBehaviour>(e);
    EXPECT_EQ(view->GetTransform()->Position(), engine::Float3(1, 1, 2));
    EXPECT_TRUE(view->parentParticleSystem->IsPlaying());
    EXPECT_EQ(view->parentParticleSystem->startColor, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    Frame();
    // Checked one frame after binding, when the system has had time to emit.
    EXPECT_GT(view->parentParticleSystem->ParticleCount(), 0);
    e->isDestroyed(true);
    Frame();
    // The view can still be read after its entity is gone, because its object is switched off and
    // kept, not deleted.
    EXPECT_FALSE(view->parentParticleSystem->IsPlaying());
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
}

TEST_F(EffectViewTest, CubeBurstSquashesTheCubeThenPopsItWithAFlashAndSparksInItsColour) {
    // Set before the burst is spawned, because the view takes its cube and flash sizes from the
    // tile scale.
    game().SetTileScale(Float3(0.8f));
    GameEntity* e = Particle("ExplosionParticle", true, 1);  // pink
    Frame();
    auto* view = ViewOf<ParticleBehaviour>(e);
    ASSERT_NE(view->popCube, nullptr);
    engine::Transform* cube = view->popCube->GetTransform();
    EXPECT_TRUE(view->popCube->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view->popCube->sharedMaterial->name, "PPink");
    // Full size at first, standing where the cube stood.
    EXPECT_NEAR(cube->LossyScale().x, CubeSize * 0.8f, 0.05f);
    ASSERT_EQ(view->materialTintParticles.size(), 1u);
    // The sparks take their colour from the material chosen by index, so the two cannot drift
    // apart when a material is recoloured.
    EXPECT_EQ(view->materialTintParticles[0]->startColor, view->popCube->sharedMaterial->color);
    engine::ParticleSystem* flash = nullptr;
    // The flash is found by name among the direct children, so renaming it or nesting it deeper
    // would break this lookup.
    for (engine::Transform* child : view->GetTransform()->Children())
        if (child->GetGameObject()->Name() == "Flash")
            flash = child->GetGameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(flash, nullptr);
    // 1.8 is the flash size at tile scale 1, so 0.8 gives 1.44.
    EXPECT_FLOAT_EQ(flash->startSize.max, 1.8f * 0.8f);

    // Squashed, nothing flying yet; then the pop: the bursts go off and the cube is gone.
    Frame(3);
    // The cube gets flatter by at least 5% while it gets wider. The particle counts of zero below
    // show that the bursts wait for the pop and do not start with the squash.
    EXPECT_LT(cube->LossyScale().y, CubeSize * 0.8f * 0.95f);
    EXPECT_GT(cube->LossyScale().x, CubeSize * 0.8f);
    EXPECT_EQ(view->parentParticleSystem->ParticleCount(), 0);
    EXPECT_EQ(flash->ParticleCount(), 0);
    // Comes on top of the frames already run, so the clock is past the pop moment whatever the
    // frame length.
    Advance(ParticleBehaviour::PopSeconds);
    EXPECT_GT(view->parentParticleSystem->ParticleCount(), 0);
    EXPECT_EQ(flash->ParticleCount(), 1);
    EXPECT_GT(view->materialTintParticles[0]->ParticleCount(), 0);
    // By this point the cube is hidden and the single flash particle has died.
    Advance(ParticleBehaviour::PopEndSeconds);
    EXPECT_FALSE(view->popCube->GetGameObject()->ActiveSelf());
    EXPECT_EQ(flash->ParticleCount(), 0);  // a flash, not a glow

    // Reused, it plays the whole burst again.
    e->isDestroyed(true);
    Frame();
    // A different index from the first use, so a material kept from the old burst would show as
    // PPink instead of PBlue.
    GameEntity* again = Particle("ExplosionParticle", true, 3);
    Frame();
    // The checks below only mean something if the pool really handed back the same view.
    ASSERT_EQ(ViewOf<ParticleBehaviour>(again), view);
    EXPECT_TRUE(view->popCube->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view->popCube->sharedMaterial->name, "PBlue");
    // The size must be worked out from the unscaled value on each use. Scaling the stored result
    // again would give 1.8 * 0.8 * 0.8 = 1.152 instead of 1.44.
    EXPECT_FLOAT_EQ(flash->startSize.max, 1.8f * 0.8f);
}

TEST_F(EffectViewTest, RainbowBurstPopsAFullSizeRainbowCube) {
    GameEntity* e = Particle("ExplosionColorfulParticle", false, 0);
    Frame();
    auto* view = ViewOf<ParticleBehaviour>(e);
    ASSERT_NE(view->popCube, nullptr);
    EXPECT_EQ(view->popCube->sharedMaterial->name, "Rainbow");
    // No tile scale is set in this test, so the cube is expected at plain CubeSize.
    EXPECT_NEAR(view->popCube->GetTransform()->LossyScale().x, CubeSize, 0.05f);
}

class BoardDimTest : public ViewFixture {
  protected:
    BoardDimTest() {
        dim = engine::GameObject::Create("BoardDim")->AddComponent<BoardDimBehaviour>();
        game().SetTileScale(Float3(0.9f));
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y) {
                // Four columns at x -1.5, -0.5, 0.5 and 1.5 and three rows at z 0, 1 and 2, the
                // board that the veil's edges are measured against.
                GameEntity* tile = Entity("Tile", Float3(1.0f * float(x) - 1.5f, 0.0f, 1.0f * float(y)));
                tile->ReplaceScale(Float3(0.9f));
                tile->AddTile(Int2(x, y));
            }
    }
    BoardDimBehaviour* dim;
};

TEST_F(BoardDimTest, AnAimedToolDimsTheBoardButNotTheSlotsAndTheVeilLiftsWhenDone) {
    // The second pass starts from a veil that has already been shown and lifted, so it also checks
    // that the veil can come back.
    for (BoosterType type : {BoosterType::Hammer, BoosterType::ColorfulPaint}) {
        SCOPED_TRACE(int(type));
        game().ReplaceBoosterUse(type);
        Frame();
        ASSERT_TRUE(dim->Veil()->GetGameObject()->ActiveInHierarchy());
        // The extra 0.05 s takes the clock past the end of the fade, so the exact final alpha can
        // be compared.
        Advance(BoardDimBehaviour::FadeSeconds + 0.05);
        EXPECT_FLOAT_EQ(dim->Alpha(), BoardDimBehaviour::ShownAlpha);

        // It covers every tile and lies just over the resting cubes, so the tools and a lifted block,
        // higher up, stay bright; the slots below the board (negative z here) lie outside it.
        engine::Transform* veil = dim->Veil()->GetTransform();
        // Half the world scale serves as the half extent, which is right for a mesh one unit wide.
        const Float3 at = veil->Position(), half = veil->LossyScale() * 0.5f;
        // Tiles at scale 0.9 reach 0.45 from their centres, so the veil must span at least x -1.95
        // to 1.95 and z -0.45 to 2.45.
        EXPECT_LE(at.x - half.x, -1.5f - 0.45f);
        EXPECT_GE(at.x + half.x, 1.5f + 0.45f);
        EXPECT_LE(at.z - half.z, 0.0f - 0.45f);
        EXPECT_GE(at.z + half.z, 2.0f + 0.45f);
        EXPECT_GT(at.y, (TileSlabTop + CubeSize) * 0.9f);
        EXPECT_LT(at.y, 0.5f);
        // Together with the check on the same edge above, this places it between z -1 and -0.45.
        EXPECT_GT(at.z - half.z, -1.0f);

        game().RemoveBoosterUse();
        Frame();
        Advance(BoardDimBehaviour::FadeSeconds + 0.05);
        EXPECT_FLOAT_EQ(dim->Alpha(), 0.0f);
        // Once faded out, the veil's object is switched off as well, not merely left transparent.
        EXPECT_FALSE(dim->Veil()->GetGameObject()->ActiveSelf());
    }
    // Switching the slots happens at once and dims nothing.
    game().ReplaceBoosterUse(BoosterType::ChangeSlots);
    // Either aimed tool activates the veil within one frame, so after three frames it would be
    // showing if this type dimmed the board.
    Frame(3);
    EXPECT_FALSE(dim->Veil()->GetGameObject()->ActiveSelf());
}

TEST_F(EffectViewTest, SoundPlaysOnBindAndStopsOnDestroy) {
    GameEntity* e = Entity("BlockPlaceSound", Float3(3, 0, 1));
    Frame();
    ASSERT_EQ(headless->PlayedAudio().size(), 1u);
    // The clip carries the asset name, so the name given to the entity decides which sound is
    // heard.
    EXPECT_EQ(headless->PlayedAudio()[0].clip, "BlockPlaceSound");
    EXPECT_EQ(ViewOf<SoundBehaviour>(e)->GetTransform()->Position(), engine::Float3(3, 0, 1));
    e->isDestroyed(true);
    Frame();
    // Destroying the entity stops the sound; it is not left to play out.
    EXPECT_EQ(headless->StoppedAudio().size(), 1u);
}

TEST_F(EffectViewTest, ToastDriftsAlongZAndFadesWithinItsSecond) {
    GameEntity* e = Toast(Float3(1, 1, 2));
    Frame();
    auto* view = ViewOf<ToastTextBehaviour>(e);
    engine::Transform* t = view->GetTransform();
    EXPECT_EQ(view->text->text, "+3");
    EXPECT_NEAR(t->EulerAngles().x, 90.0f, 1e-3f);
    Advance(0.1);
    // The drift has not begun after 0.1 s.
    EXPECT_NEAR(t->Position().z, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(view->text->color.a, 1.0f);
    Advance(0.6);
    EXPECT_GT(t->Position().z, 2.1f);
    // The text has moved more than half of its 0.2 units but is still fully opaque, so the fade
    // belongs to the last part of the second.
    EXPECT_FLOAT_EQ(view->text->color.a, 1.0f);
    Advance(0.3);
    // After about one second both tweens are done: z has gone from 2 to 2.2 and alpha is zero.
    EXPECT_NEAR(t->Position().z, 2.2f, 1e-3f);
    EXPECT_NEAR(view->text->color.a, 0.0f, 1e-3f);
    EXPECT_EQ(t->Position().x, 1.0f);
}

TEST_F(EffectViewTest, ReusedToastDropsTheOldTweensBeforeMoving) {
    GameEntity* first = Toast(Float3(0, 1, 0));
    Frame();
    auto* view = ViewOf<ToastTextBehaviour>(first);
    // Lies between the 0.7 s at which the text is still opaque and the 1.0 s at which it is gone,
    // so the entity is destroyed in the middle of a fade.
    Advance(0.8);  // fading
    first->isDestroyed(true);
    Frame();
    GameEntity* second = Toast(Float3(5, 1, 5));
    Frame();
    ASSERT_EQ(ViewOf<ToastTextBehaviour>(second), view);
    EXPECT_FLOAT_EQ(view->text->color.a, 1.0f);
    Advance(0.2);
    // Only the new drift runs: from z 5 towards 5.2, nothing pulls it back to the old path.
    EXPECT_GT(view->GetTransform()->Position().z, 5.0f);
    EXPECT_LT(view->GetTransform()->Position().z, 5.2f);
    // An old fade still running would have lowered alpha by now.
    EXPECT_FLOAT_EQ(view->text->color.a, 1.0f);
}

class HueTest : public ViewFixture {
  protected:
    HueTest() {
        engine::GameObject* object = engine::GameObject::Create("Hue");
        image = object->AddComponent<engine::Image>();
        hue = object->AddComponent<ColorHueAnimation>(image);
        // At one second per pass, a frame step of 0.25 makes four frames a full pass.
        hue->lerpDuration = 1.0f;
    }
    engine::Image* image;
    ColorHueAnimation* hue;
};

TEST_F(HueTest, PingPongRunsBackAndForth) {
    hue->startHue = 0.0f;
    hue->endHue = 1.0f / 3.0f;  // red to green
    // 0.25 has an exact binary form, so four steps add up to exactly 1 and the pass ends on the
    // fourth frame, not one later.
    headless->SetFrameDelta(0.25);
    engine->RunFrames(2);  // half way: hue 1/6, yellow
    EXPECT_NEAR(hue->newColor.r, 1.0f, 1e-4f);
    EXPECT_NEAR(hue->newColor.g, 1.0f, 1e-4f);
    engine->RunFrames(2);  // end of the pass: green, then the way back
    EXPECT_NEAR(hue->newColor.g, 1.0f, 1e-4f);
    EXPECT_NEAR(hue->newColor.r, 0.0f, 1e-4f);
    // The direction flips in the same frame that reaches the end hue, while the colour still shows
    // that end.
    EXPECT_TRUE(hue->reverse);
    engine->RunFrames(4);
    EXPECT_NEAR(hue->newColor.r, 1.0f, 1e-4f);
    EXPECT_NEAR(hue->newColor.g, 0.0f, 1e-4f);
    EXPECT_FALSE(hue->reverse);
    // The animation writes each new colour to the image it was given.
    EXPECT_EQ(image->GetColor(), hue->newColor);
}

TEST_F(HueTest, WithoutPingPongEachPassStartsAgain) {
    hue->pingPong = false;
    hue->endHue = 1.0f / 3.0f;
    headless->SetFrameDelta(0.25);
    engine->RunFrames(4);
    EXPECT_NEAR(hue->newColor.g, 1.0f, 1e-4f);
    // The fifth frame jumps back to the start: 0.25 of 1/3 is 1/12, where red is full. Running
    // backwards from green would keep green full instead.
    engine->RunFrames(1);
    EXPECT_NEAR(hue->newColor.r, 1.0f, 1e-4f);  // hue 1/12 of the next pass
    EXPECT_FALSE(hue->reverse);
}

// A duration of zero must not lead to a division by zero. Each frame lands on the end of its pass:
// the first gives green and turns round, the second gives red.
TEST_F(HueTest, ZeroLengthPassEndsEveryFrame) {
    hue->lerpDuration = 0.0f;
    hue->endHue = 1.0f / 3.0f;
    engine->RunFrames(1);
    EXPECT_NEAR(hue->newColor.g, 1.0f, 1e-4f);
    EXPECT_TRUE(hue->reverse);
    engine->RunFrames(1);
    EXPECT_NEAR(hue->newColor.r, 1.0f, 1e-4f);
    EXPECT_FALSE(std::isnan(hue->newColor.r));
}

TEST_F(HueTest, HighValuesAreNotClamped) {
    // The third argument scales the colour, so a value of 2 gives a red of 2, brighter than the
    // usual limit of 1.
    EXPECT_NEAR(ColorHueAnimation::HsvToRgb(0.0f, 1.0f, 2.0f).r, 2.0f, 1e-5f);
    // Hue runs from 0 to 1 for the full circle, so 2/3 is pure blue.
    EXPECT_NEAR(ColorHueAnimation::HsvToRgb(2.0f / 3.0f, 1.0f, 1.0f).b, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace view_test
