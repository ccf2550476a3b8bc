/*
 * Drives audio sources and the music player on a headless engine and reads back what the backend
 * recorded. Clips played by sources land in lists of starts and stops, while music has a separate
 * record of track, starts, volume and pause. Changes to the music show up there as frames run, so
 * the tests step the engine before they look.
 */
#include "engine/Audio.hpp"

#include <cmath>

#include "EngineFixture.hpp"
#include "engine/Resources.hpp"

namespace engine_test {
namespace {

using namespace engine;

TEST_F(EngineTest, AudioSourcesPlayThroughTheBackendRecord) {
    engine->GetResources().AddClip(AudioClip{"BlockPlaceSound", 0.5f, ""});
    GameObject* go = GameObject::Create("Sound");
    auto* source = go->AddComponent<AudioSource>(Resources::GetClip("BlockPlaceSound"));
    source->volume = 0.8f;
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(headless->PlayedAudio().size(), 1u);
    EXPECT_EQ(headless->PlayedAudio()[0].clip, "BlockPlaceSound");
    EXPECT_FLOAT_EQ(headless->PlayedAudio()[0].volume, 0.8f);

    engine->RunFrames(31);  // past the clip's length
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Only the explicit Stop is recorded; the first play ran out by itself and left no entry.
    EXPECT_EQ(headless->StoppedAudio().size(), 1u);

    // playOnAwake sources play when activated; deactivation stops them.
    go->SetActive(false);
    source->playOnAwake = true;
    go->SetActive(true);
    // Two explicit plays plus the one set off by activation.
    EXPECT_EQ(headless->PlayedAudio().size(), 3u);
    go->SetActive(false);
    EXPECT_EQ(headless->StoppedAudio().size(), 2u);
    source->Play();  // inactive: nothing
    EXPECT_EQ(headless->PlayedAudio().size(), 3u);
}

// Ten hours of headless play must not keep every clip: the records stay bounded, the count stays exact.
TEST_F(EngineTest, LongRunsKeepOnlyTheLatestAudioRecords) {
    const AudioClip clip{"Tick", 0.0f, ""};
    // Far beyond the limit, so old records have to be dropped repeatedly, and three over so that
    // the total is no exact multiple of it.
    const std::size_t plays = 5 * HeadlessBackend::KeptRecords + 3;
    for (std::size_t i = 0; i < plays; ++i)
        headless->Play(clip, 1.0f, false);
    EXPECT_EQ(headless->PlayedAudioTotal(), plays);
    EXPECT_GE(headless->PlayedAudio().size(), HeadlessBackend::KeptRecords);
    // The range from one to two times KeptRecords leaves room for dropping old entries in batches
    // rather than one at each play.
    EXPECT_LT(headless->PlayedAudio().size(), 2 * HeadlessBackend::KeptRecords);
    // Voice ids count up from 1, so the newest id equals the number of plays and proves that the
    // latest record was kept.
    EXPECT_EQ(headless->PlayedAudio().back().voice, VoiceId(plays));
}

class Music : public EngineTest {
  protected:
    // Sets the track without running a frame, so each test sees the music start at its own first
    // step.
    Music() {
        engine->GetResources().AddClip(AudioClip{"Track", 0.0f, ""});
        music().SetTrack(Resources::GetClip("Track"));
    }
    MusicPlayer& music() { return engine->GetMusic(); }
    const HeadlessBackend::MusicRecord& device() const { return headless->Music(); }
    // Adding 0.5 before the cast rounds to the nearest frame; a quotient just under a whole number
    // would otherwise lose one.
    void Seconds(double s) { engine->RunFrames(int(s / headless->FrameDelta() + 0.5)); }
};

// It fades in to its volume, down while the game is paused, and back up after.
TEST_F(Music, FadesInAndDucksWhileTheGameIsPausedOrHeld) {
    engine->RunFrames(1);
    EXPECT_EQ(device().track, "Track");
    EXPECT_EQ(device().starts, 1);
    EXPECT_LT(device().volume, 0.1f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(device().volume, music().Volume());

    // Each pass raises one cause and then clears both, so the second starts from full volume and
    // tests its cause alone.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how == 0 ? "engine paused" : "held by the game");
        if (how == 0) engine->SetPaused(true);
        if (how == 1) music().SetHeld(true);
        Seconds(1.0);
        EXPECT_FLOAT_EQ(device().volume, music().Volume() * MusicPlayer::HeldGain);
        // A duck lowers the volume but keeps the track running, unlike the loss of focus tested
        // below.
        EXPECT_FALSE(device().paused);
        engine->SetPaused(false);
        music().SetHeld(false);
        Seconds(1.0);
        EXPECT_FLOAT_EQ(device().volume, music().Volume());
    }
    EXPECT_EQ(device().starts, 1) << "a duck never restarts the track";
}

// Away from the window it stops where it is; back, it goes on from there, fading in.
TEST_F(Music, HoldsStillWhileTheWindowIsAwayAndFadesInAfter) {
    Seconds(1.0);
    headless->SetFocus(false);
    engine->RunFrames(1);
    EXPECT_TRUE(device().paused);
    EXPECT_FALSE(music().Playing());
    Seconds(2.0);
    EXPECT_TRUE(device().paused);

    headless->SetFocus(true);
    engine->RunFrames(1);
    EXPECT_FALSE(device().paused);
    // The fade begins again near silence instead of jumping back to the level from before the
    // pause.
    EXPECT_LT(device().volume, 0.1f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(device().volume, music().Volume());
    EXPECT_EQ(device().starts, 1);
}

// The switch stops the track, not the clips; the clips' sources never touch the music.
TEST_F(Music, SwitchStopsOnlyTheMusic) {
    engine->GetResources().AddClip(AudioClip{"Pop", 0.2f, ""});
    GameObject* go = GameObject::Create("Sound");
    auto* source = go->AddComponent<AudioSource>(Resources::GetClip("Pop"));
    Seconds(0.5);
    music().SetEnabled(false);
    engine->RunFrames(1);
    EXPECT_EQ(device().track, "");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(headless->PlayedAudio().back().clip, "Pop");

    music().SetEnabled(true);
    engine->RunFrames(1);
    EXPECT_EQ(device().track, "Track");
    // Switching off emptied the device's track rather than pausing it, so switching on counts as a
    // second start.
    EXPECT_EQ(device().starts, 2);
    for (const auto& played : headless->PlayedAudio())
        EXPECT_NE(played.clip, "Track") << "the music is no clip: dumps list only sounds";
}

TEST_F(Music, VolumeOutsideZeroToOneReadsAsTheNearestEnd) {
    // The infinite value clamps like any other large one, but NaN has no nearest end and is pinned
    // to 0.
    const struct {
        float given, kept;
    } cases[] = {{0.3f, 0.3f}, {-2.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}, {INFINITY, 1.0f}};
    for (const auto& c : cases) {
        music().SetVolume(c.given);
        EXPECT_FLOAT_EQ(music().Volume(), c.kept) << c.given;
    }
}

}  // namespace
}  // namespace engine_test
