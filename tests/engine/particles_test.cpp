/*
 * Runs particle systems in 0.1 s frames and checks emission, ageing, colour, child propagation and
 * repeatability. The fixture prepares one system with two timed bursts and a small capacity, and
 * leaves it stopped so that each test can adjust it before calling Play. The gradient that colours
 * particles over their lifetime is also tested on its own, without an engine.
 */
#include "engine/Particles.hpp"

#include "EngineFixture.hpp"

namespace engine_test {
namespace {

using namespace engine;

class ParticlesTest : public EngineTest {
  protected:
    ParticlesTest() {
        headless->SetFrameDelta(0.1);
        GameObject* go = GameObject::Create("Explosion");
        // The object stays inactive until the system is configured, so playOnAwake is already off
        // when it wakes.
        go->SetActive(false);
        system = go->AddComponent<ParticleSystem>(20);
        system->playOnAwake = false;
        system->rateOverTime = 0.0f;
        system->duration = 0.5f;
        // Equal bounds give each particle the same lifetime, which makes the expiry times below
        // predictable.
        system->startLifetime = {0.45f, 0.45f};
        system->bursts = {{0.0f, 8}, {0.2f, 30}};
        go->SetActive(true);
    }
    ParticleSystem* system;
};

TEST_F(ParticlesTest, BurstsEmitUpToCapacityAndParticlesExpire) {
    EXPECT_FALSE(system->IsPlaying());
    system->Play();
    engine->RunFrame();
    EXPECT_EQ(system->ParticleCount(), 8);
    // The second burst asks for 30, but 8 of the 20 places are taken, so only 12 are emitted.
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(system->ParticleCount(), 20);  // the second burst is capped
    engine->RunFrames(3);                    // first burst expires at 0.45 s
    // At 0.6 s the 0.5 s duration is over, yet particles of the second burst are still alive and
    // keep the system playing. By 0.9 s they have expired too.
    EXPECT_TRUE(system->IsPlaying());
    engine->RunFrames(3);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticlesTest, GravityColourOverLifetimeAndDeterminism) {
    system->gravityModifier = 1.0f;
    system->startSpeed = {0.0f, 0.0f};
    system->startColor = Color(1, 0, 0, 1);
    system->colorOverLifetimeEnabled = true;
    system->colorOverLifetime.SetKeys({{Color(1, 1, 1, 1), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    system->bursts = {{0.0f, 3}};
    system->Play();
    engine->RunFrames(3);
    const Particle& p = system->Particles()[0];
    EXPECT_LT(p.position.y, 0.0f);
    // Three frames give an age of 0.2 s, not 0.3 s, because the emitting frame does not age its
    // particles. Alpha falls from 1 to 0 over 0.45 s, leaving about 0.556.
    EXPECT_NEAR(p.color.a, 1.0f - 0.2f / 0.45f, 1e-4f);
    EXPECT_EQ(p.color.r, 1.0f);
    EXPECT_EQ(p.color.g, 0.0f);

    // Same seed, same particles.
    GameObject* twin = GameObject::Instantiate(*system->GetGameObject());
    auto* copy = twin->GetComponent<ParticleSystem>();
    system->Stop(true, true);
    // Both systems get the same changes and start in the same frame, so the random draws are the
    // only possible difference.
    system->startSpeed = copy->startSpeed = {1.0f, 5.0f};
    system->shapeAngle = copy->shapeAngle = 180.0f;
    system->Play();
    copy->Play();
    engine->RunFrames(2);
    ASSERT_EQ(copy->ParticleCount(), system->ParticleCount());
    // The last of three particles is compared, so the draws made for the earlier ones must have
    // matched as well.
    EXPECT_EQ(copy->Particles()[2].velocity, system->Particles()[2].velocity);
}

TEST_F(ParticlesTest, PlayAndStopReachChildrenAndDeactivationClears) {
    GameObject* child = GameObject::Create("Sparks", system->GetTransform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->looping = true;
    sparks->rateOverTime = 50.0f;
    system->Play();
    engine->RunFrames(2);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_GT(sparks->ParticleCount(), 0);
    system->Stop();
    EXPECT_FALSE(sparks->IsEmitting());
    EXPECT_GT(sparks->ParticleCount(), 0);  // live particles finish their lives
    system->GetGameObject()->SetActive(false);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST(GradientTest, BlendsKeysAndClamps) {
    // The colour keys are passed in reverse order and must be sorted: a quarter of the way from
    // red to black leaves 0.75 red. A single alpha key applies everywhere.
    Gradient g({{Color(0, 0, 0, 1), 1.0f}, {Color(1, 0, 0, 1), 0.0f}}, {{0.5f, 0.5f}});
    EXPECT_EQ(g.Evaluate(-1.0f), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.75f, 0, 0, 0.5f));
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color(1.0f));
}

}  // namespace
}  // namespace engine_test
