// The shared audio: its one-shot channel made at wake-up, the scene's own music source, and
// music that restarts its clip.
#include <gtest/gtest.h>

#include "menus/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

class SoundManagerTest : public test::TestWorld {};

TEST_F(SoundManagerTest, WakeUpMakesTheOneShotChannelWithTheKillClip) {
    auto clip = AudioClip::CreateSilent("killed", 1);
    GameObject* object = GameObject::Create("SoundManager");
    object->SetActive(false);
    auto* sound = object->AddComponent<SoundManager>();
    sound->enemyKilledAudioClip = clip.get();
    object->SetActive(true);
    ASSERT_TRUE(sound->soundSource);
    EXPECT_EQ(sound->soundSource->gameObject()->name(), "enemyKilledAudioSoure");
    EXPECT_EQ(sound->soundSource->transform()->parent(), object->transform());
    EXPECT_FALSE(sound->soundSource->playOnAwake);
    EXPECT_EQ(sound->soundSource->clip.get(), clip.get());
    sound->PlayEnemyKilledSound();
    EXPECT_TRUE(sound->soundSource->isPlaying());
}

TEST_F(SoundManagerTest, TheScenesBackgroundMusicBecomesTheMusicChannelAndPlayMusicRestartsItsClip) {
    auto music = AudioClip::CreateSilent("music", 10);
    auto* scene = GameObject::Create("backmusic")->AddComponent<AudioSource>();
    scene->playOnAwake = false;
    auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    Step();
    EXPECT_EQ(sound->gamePlayAudioSource.get(), scene);
    sound->PlayMusic(music.get());
    RunFor(1);
    EXPECT_GT(scene->time(), 0.5f);
    sound->PlayMusic(music.get());
    EXPECT_FLOAT_EQ(scene->time(), 0) << "the same clip starts over";
    sound->PauseMusic();
    EXPECT_FALSE(scene->isPlaying());
}

TEST_F(SoundManagerTest, ASecondManagerArrivingLaterIsDiscarded) {
    auto* first = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    Step();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
}

}  // namespace
}  // namespace deadeye
