/*
 * Drives the level-stage reporting and haptic systems frame by frame and checks what reaches two
 * recording sinks. A test sets a stage or asks for a haptic, runs some frames, then reads the
 * recorded events or pulses. Registry, Contexts and both sinks are reached through static calls,
 * so the fixture installs its own before a test and takes them out afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/Registry.hpp"
#include "ecs/AnalyticsEventSystems.hpp"
#include "ecs/Contexts.hpp"
#include "ecs/HapticEventSystems.hpp"
#include "engine/Analytics.hpp"
#include "engine/Engine.hpp"
#include "engine/Haptics.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "systems/AdSystem.hpp"
#include "systems/Extentions.hpp"
#include "systems/HapticTimerSystem.hpp"
#include "systems/LevelAnalyticsSystem.hpp"
#include "systems/LevelStageSystem.hpp"
#include "systems/PlayHapticSystem.hpp"

namespace {

using Event = engine::RecordingAnalyticsSink::Event;
using Kind = engine::RecordingAnalyticsSink::Kind;

// The stage, analytics and haptic systems in their frame order, on the headless engine's clock.
class Services : public ::testing::Test {
  protected:
    Services() {
        // The store and a fresh Contexts go in before the systems are built, because the systems
        // take the current Contexts in their constructors.
        Registry::Use(&store);
        Contexts::sharedInstance(std::make_unique<Contexts>());
        engine::Analytics::SetSink(&analytics);
        engine::Haptics::SetSink(&haptics);
        auto& c = Contexts::sharedInstance();
        systems->Add<HapticTimerSystem>(c);
        systems->Add<LevelStageSystem>(c);
        systems->Add<LevelAnalyticsSystem>(c);
        systems->Add<PlayHapticSystem>(c);
        systems->Add<AnalyticsCleanupSystems>(c);
        systems->Add<HapticCleanupSystems>(c);
        // One engine frame runs the whole Execute pass and then the whole Cleanup pass, so
        // entities removed by the cleanup systems are still visible to the systems that execute in
        // that frame.
        engine.AddUpdate([this] {
            systems->Execute();
            systems->Cleanup();
        });
        // The GameStage case expects 5 for this stored 4: the started event carries the number
        // plus one.
        c.data.SetLevelNumber(4);
    }
    ~Services() override {
        // The systems go while the Contexts they were built on still exists. The sinks and the
        // store are members of this fixture, so the static pointers to them are cleared before the
        // members die.
        systems.reset();
        engine::Analytics::SetSink(nullptr);
        engine::Haptics::SetSink(nullptr);
        Contexts::sharedInstance(std::make_unique<Contexts>());
        Registry::Use(nullptr);
    }
    Contexts& contexts() { return Contexts::sharedInstance(); }
    void Request() { Extentions::RequestHaptic(contexts(), engine::HapticPreset::LightImpact); }
    void Frames(int n) { engine.RunFrames(n); }

    engine::MemoryPreferenceStore store;
    engine::Engine engine;
    engine::RecordingAnalyticsSink analytics;
    engine::RecordingHapticSink haptics;
    std::unique_ptr<ecs::Systems> systems = std::make_unique<ecs::Systems>();
};

struct StageCase {
    Stage stage;
    std::vector<Event> reported;
};

class StageReports : public Services, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageReports, EachStageReportsItsEventOnceInTheFrameItArrives) {
    contexts().level.ReplaceLevelStage(GetParam().stage);
    Frames(1);
    EXPECT_EQ(analytics.events, GetParam().reported);
    EXPECT_EQ(contexts().analytics.count(), 0) << "analytics entities live for one frame";
    // The stage stays set during these frames, so a system that reported the current stage instead
    // of its arrival would add events here.
    Frames(3);
    EXPECT_EQ(analytics.events, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageReports,
                         ::testing::Values(StageCase{Stage::GameStage, {{Kind::Started, 5, {}, 0}}},
                                           StageCase{Stage::FinishComplete, {{Kind::Completed, 0, {}, 0}}},
                                           StageCase{Stage::FinishFail,
                                                     {{Kind::Failed, 0, "regular", 0.01f}}},
                                           StageCase{Stage::MainMenu, {}}, StageCase{Stage::Restart, {}},
                                           StageCase{Stage::LevelEnd, {}}));

TEST_F(Services, ARestartedFlagWouldReportAFailureWithItsOwnReason) {
    // The Restart stage reports nothing in the table above, so the flag is set by hand to reach
    // this reason.
    contexts().analytics.CreateEntity()->isLevelRestarted(true);
    Frames(1);
    EXPECT_EQ(analytics.events, (std::vector<Event>{{Kind::Failed, 0, "restart", 0.01f}}));
}

TEST_F(Services, OnePulsePerCoolDownAndTheRestAreDropped) {
    Request();
    Request();
    Frames(1);
    EXPECT_EQ(haptics.played.size(), 1u) << "of several requests in a frame only the first plays";
    EXPECT_EQ(contexts().haptic.count(), 1) << "only the timer is left";

    Frames(6);  // 0.1 s
    Request();
    Frames(1);
    EXPECT_EQ(haptics.played.size(), 1u) << "dropped, not queued";
    Frames(12);
    EXPECT_EQ(haptics.played.size(), 1u);

    Request();
    Frames(1);
    EXPECT_EQ(haptics.played, std::vector<engine::HapticPreset>(2, engine::HapticPreset::LightImpact));
}

TEST_F(Services, VibrationOffPlaysNothingButStillArmsTheCoolDown) {
    Registry::VibrationOn(false);
    Request();
    Frames(1);
    EXPECT_TRUE(haptics.played.empty());
    Registry::VibrationOn(true);
    Request();
    Frames(1);
    EXPECT_TRUE(haptics.played.empty()) << "the muted pulse still holds the gate";
    Frames(12);
    // The muted pulse armed the cool-down in frame 1 and this request is handled in frame 15, 14
    // frames or about 0.23 s later, when the gate is open again.
    Request();
    Frames(1);
    EXPECT_EQ(haptics.played.size(), 1u);
}

TEST_F(Services, TheAdSystemTakesNoAction) {
    AdSystem ads(contexts());
    auto* request = contexts().ads.CreateEntity();
    request->isRequestRewarded(true);
    // The request must come out untouched, with its flag still set and its entity not consumed.
    static_cast<ecs::IExecuteSystem&>(ads).Execute();
    EXPECT_TRUE(request->isRequestRewarded());
    EXPECT_EQ(contexts().ads.count(), 1);
}

}  // namespace
