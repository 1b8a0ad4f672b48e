// The game's shared audio: the music channel, the one-shot channel, interface clicks and the
// scope ambience (heart beat, ambient loop). A persistent singleton.
#pragma once

#include "data/SingletonBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class AudioSource;

class SoundManager : public SingletonBase<SoundManager> {
public:
    // Sources.
    Ref<AudioSource> uiEffectSounds;       // interface click
    Ref<AudioSource> playSound;            // the next-step click
    Ref<AudioSource> soundSource;          // one-shots; created at wake-up when unset
    Ref<AudioSource> gamePlayAudioSource;  // music; others also stop it and set its volume
    Ref<AudioSource> ambientSource, heartBeat;  // scope ambience
    // Clips.
    Ref<AudioClip> mmSound, gunCustomizationsBgS, gamePlaySoundClip;
    Ref<AudioClip> MissionBgs, LastBulletBgs, LevelCompleteBgs, LevelFailBgs;
    Ref<AudioClip> levelStartClip, enemyKilledAudioClip;
    Ref<AudioClip> scopeInOutClip, breathInClip, breathOutClip;

    void Awake() override;
    void Start() override;

    void PlayButtonSound();
    void PlayNextSound();
    void PlayEnemyKilledSound();
    void PlayOnShot(AudioClip* clip);
    void PlayMusic(AudioClip* clip);
    void ResumeMusic();
    void PauseMusic();

    static void Reflect(Reflector<SoundManager>& r);
};

}  // namespace deadeye
