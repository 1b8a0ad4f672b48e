// The shared audio: its one-shot channel made at wake-up, the scene's own music source, and
// music that restarts its clip.
#include <gtest/gtest.h>

#include "menus/ButtonSoundHandler.h"
#include "menus/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Builds the shared audio manager on bare objects with silent clips and checks which source plays
// which clip. The first tests follow the manager through waking: it makes its own one-shot
// channel, adopts the music source already in the scene and gives way to an earlier manager. The
// later ones wire its public fields by hand and trigger it through a description name or a button.
// Clips are held by the tests while the manager is handed raw pointers, so they must stay in scope
// until the checks are done.
class SoundManagerTest : public test::TestWorld {};

TEST_F(SoundManagerTest, WakeUpMakesTheOneShotChannelWithTheKillClip) {
    auto clip = AudioClip::CreateSilent("killed", 1);
    GameObject* object = GameObject::Create("SoundManager");
    // The clip has to be in place before the manager wakes, because the channel is made and given
    // its clip at that moment.
    object->SetActive(false);
    auto* sound = object->AddComponent<SoundManager>();
    sound->enemyKilledAudioClip = clip.get();
    object->SetActive(true);
    ASSERT_TRUE(sound->soundSource);
    EXPECT_EQ(sound->soundSource->gameObject()->name(), "enemyKilledAudioSoure");
    EXPECT_EQ(sound->soundSource->transform()->parent(), object->transform());
    // A channel that played on waking would sound the kill clip as soon as the manager appears.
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
    // Nothing here hands the source to the manager; it must have found it by itself within the
    // first frame.
    EXPECT_EQ(sound->gamePlayAudioSource.get(), scene);
    sound->PlayMusic(music.get());
    RunFor(1);
    // The position must have moved on first, or the zero after the second call would not prove a
    // restart. The clip lasts 10 s, so one second cannot reach its end.
    EXPECT_GT(scene->time(), 0.5f);
    sound->PlayMusic(music.get());
    EXPECT_FLOAT_EQ(scene->time(), 0) << "the same clip starts over";
    sound->PauseMusic();
    EXPECT_FALSE(scene->isPlaying());
}

TEST_F(SoundManagerTest, ASecondManagerArrivingLaterIsDiscarded) {
    auto* first = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // The Step gives the discarding time to finish before the managers are counted.
    Step();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundManagerTest, ADescriptionVoicePlaysOnlyForItsExactName) {
    auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    auto* voices = GameObject::Create("Voices")->AddComponent<AudioSource>();
    voices->playOnAwake = false;
    sound->gunPartSound = voices;
    std::vector<std::shared_ptr<AudioClip>> clips;
    // The order of these members fixes the clip numbers used in the cases below: accuracy is 0 and
    // zoom is 5.
    Ref<AudioClip> SoundManager::*const fields[] = {&SoundManager::accuracy, &SoundManager::damage, &SoundManager::magazine,
                                                    &SoundManager::recoil, &SoundManager::range, &SoundManager::zoom};
    for (auto field : fields) {
        clips.push_back(AudioClip::CreateSilent("voice", 1));
        sound->*field = clips.back().get();
    }
    struct Case {
        const char* name;
        int clip;  // index into the six voices, -1 for none
    };
    // The last three names match no voice: one differs only in its capital letter, one is unknown
    // and one is empty.
    for (const Case& c : {Case{"accuracy", 0}, Case{"damage", 1}, Case{"magazine", 2}, Case{"recoil", 3},
                          Case{"range", 4}, Case{"zoom", 5}, Case{"Zoom", -1}, Case{"scope", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.name);
        // Without this reset, a name that plays nothing would still find the clip and the playing
        // state of the case before.
        voices->Stop();
        voices->clip = nullptr;
        sound->PlayDescButtonSound(c.name);
        EXPECT_EQ(voices->isPlaying(), c.clip >= 0);
        EXPECT_EQ(voices->clip.get(), c.clip >= 0 ? clips[c.clip].get() : nullptr);
    }
}

TEST_F(SoundManagerTest, AButtonClicksWithItsSoundAndShrinksWhilePressed) {
    auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Two separate sources let the test tell which of them a click reached: the ordinary one or
    // the one for buttons that lead on.
    for (auto [field, name] : {std::pair{&SoundManager::uiEffectSounds, "Click"}, std::pair{&SoundManager::playSound, "Next"}}) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        clips.push_back(AudioClip::CreateSilent(name, 1));
        source->clip = clips.back().get();
        sound->*field = source;
    }
    struct Case {
        bool isNext, isIndependant;
        Vector2 pressed;  // rectangle size, or scale x and y
    };
    // A pressed button keeps 95 % of its rectangle, 200 x 80 becoming 190 x 76, while an
    // independent one keeps its size and goes to a scale of 0.9.
    for (const Case& c : {Case{false, false, {190, 76}}, Case{true, false, {190, 76}}, Case{false, true, {0.9f, 0.9f}}}) {
        SCOPED_TRACE(testing::Message() << "next " << c.isNext << ", independent " << c.isIndependant);
        GameObject* object = GameObject::Create("Button");
        // The two flags are set while the object is inactive, so the handler already has them when
        // it wakes.
        object->SetActive(false);
        auto* rect = object->AddComponent<RectTransform>();
        rect->set_sizeDelta(Vector2(200, 80));
        auto* button = object->AddComponent<Button>();
        auto* handler = object->AddComponent<ButtonSoundHandler>();
        handler->isNext = c.isNext;
        handler->isIndependant = c.isIndependant;
        object->SetActive(true);
        Step();
        // Both sources are silenced so that a sound from the previous case is not taken for this
        // click.
        sound->uiEffectSounds->Stop();
        sound->playSound->Stop();
        PointerEventData event;
        // The click goes through the button's own event, which shows that the handler has
        // subscribed itself to it.
        button->onClick.Invoke();
        EXPECT_EQ(sound->playSound->isPlaying(), c.isNext);
        EXPECT_EQ(sound->uiEffectSounds->isPlaying(), !c.isNext);
        handler->OnPointerUp(event);
        EXPECT_EQ(rect->sizeDelta(), Vector2(200, 80)) << "a release without a press changes nothing";
        handler->OnPointerDown(event);
        handler->OnPointerDown(event);  // a second finger does not shrink it further
        // The shrinking is read where this kind of button applies it: in the scale for an
        // independent one, in the rectangle otherwise.
        const Vector2 pressed = c.isIndependant ? Vector2(object->transform()->localScale().x, object->transform()->localScale().y)
                                                : rect->sizeDelta();
        EXPECT_NEAR(pressed.x, c.pressed.x, 1e-4);
        EXPECT_NEAR(pressed.y, c.pressed.y, 1e-4);
        handler->OnPointerUp(event);
        // Both measures are checked after the release, so the one this kind of button does not use
        // must be unchanged too.
        EXPECT_EQ(rect->sizeDelta(), Vector2(200, 80));
        EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.f);
        EXPECT_TRUE(Logged("Button Was Clicked."));
        EXPECT_TRUE(Logged("Button Was done."));
        Object::Destroy(object);
        Step();
    }
}

}  // namespace
}  // namespace deadeye
