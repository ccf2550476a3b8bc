#include "engine/Audio.hpp"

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
    EXPECT_EQ(headless->StoppedAudio().size(), 1u);

    // playOnAwake sources play when activated; deactivation stops them.
    go->SetActive(false);
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_EQ(headless->PlayedAudio().size(), 3u);
    go->SetActive(false);
    EXPECT_EQ(headless->StoppedAudio().size(), 2u);
    source->Play();  // inactive: nothing
    EXPECT_EQ(headless->PlayedAudio().size(), 3u);
}

// Ten hours of headless play must not keep every clip: the records stay bounded, the count stays exact.
TEST_F(EngineTest, LongRunsKeepOnlyTheLatestAudioRecords) {
    const AudioClip clip{"Tick", 0.0f, ""};
    const std::size_t plays = 5 * HeadlessBackend::KeptRecords + 3;
    for (std::size_t i = 0; i < plays; ++i)
        headless->Play(clip, 1.0f, false);
    EXPECT_EQ(headless->PlayedAudioTotal(), plays);
    EXPECT_GE(headless->PlayedAudio().size(), HeadlessBackend::KeptRecords);
    EXPECT_LT(headless->PlayedAudio().size(), 2 * HeadlessBackend::KeptRecords);
    EXPECT_EQ(headless->PlayedAudio().back().voice, VoiceId(plays));
}

}  // namespace
}  // namespace engine_test
