// The game's shared audio: the music channel, the one-shot channel, interface clicks and the
// scope ambience (heart beat, ambient loop). A persistent singleton.
#pragma once

#include <string>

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
    Ref<AudioSource> gunPartSound;         // the rifle description voices
    Ref<AudioSource> logo;                 // the logo sting
    // Held for designers; no operation plays them.
    Ref<AudioSource> typingSound, scopeUpdated, GunPurchased, PlayAfterGunPurchase, crowdScreaming;
    // Clips.
    Ref<AudioClip> mmSound, gunCustomizationsBgS, gamePlaySoundClip;
    Ref<AudioClip> MissionBgs, LastBulletBgs, LevelCompleteBgs, LevelFailBgs;
    Ref<AudioClip> levelStartClip, enemyKilledAudioClip;
    Ref<AudioClip> scopeInOutClip, breathInClip, breathOutClip;
    // The voices of the rifle description buttons, by the button's object name.
    Ref<AudioClip> accuracy, damage, magazine, recoil, range, zoom;
    Ref<AudioClip> zombieModeGpBg;  // held for designers

    void Awake() override;
    void Start() override;

    void PlayButtonSound();
    void PlayNextSound();
    void PlayEnemyKilledSound();
    void PlayOnShot(AudioClip* clip);
    void PlayLogosound();
    void PlayMusic(AudioClip* clip);
    void ResumeMusic();
    void PauseMusic();
    // Plays the description voice named exactly (case-sensitive) "accuracy", "damage",
    // "magazine", "recoil", "range" or "zoom"; any other name plays nothing.
    void PlayDescButtonSound(const std::string& name);

    static void Reflect(Reflector<SoundManager>& r);
};

}  // namespace deadeye
