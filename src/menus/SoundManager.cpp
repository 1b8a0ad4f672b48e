// Shared audio sources and clips.
#include "menus/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Plays the game's sounds through a few shared sources, each call doing nothing when its source is
// unset. Awake makes sure there is a one-shot source, and Start may swap the music source for one
// found in the scene. Music calls replace or pause the single track on that source, while
// one-shots go through their own source and leave the music alone.
void SoundManager::Reflect(Reflector<SoundManager>& r) {
    r.base<Behaviour>();
    r.field("uiEffectSounds", &SoundManager::uiEffectSounds).field("playSound", &SoundManager::playSound);
    r.field("soundSource", &SoundManager::soundSource).field("gamePlayAudioSource", &SoundManager::gamePlayAudioSource);
    r.field("ambientSource", &SoundManager::ambientSource).field("heartBeat", &SoundManager::heartBeat);
    r.field("mmSound", &SoundManager::mmSound).field("gunCustomizationsBgS", &SoundManager::gunCustomizationsBgS);
    r.field("gamePlaySoundClip", &SoundManager::gamePlaySoundClip).field("MissionBgs", &SoundManager::MissionBgs);
    r.field("LastBulletBgs", &SoundManager::LastBulletBgs).field("LevelCompleteBgs", &SoundManager::LevelCompleteBgs);
    r.field("LevelFailBgs", &SoundManager::LevelFailBgs).field("levelStartClip", &SoundManager::levelStartClip);
    r.field("enemyKilledAudioClip", &SoundManager::enemyKilledAudioClip);
    r.field("scopeInOutClip", &SoundManager::scopeInOutClip).field("breathInClip", &SoundManager::breathInClip);
    r.field("breathOutClip", &SoundManager::breathOutClip);
    r.field("gunPartSound", &SoundManager::gunPartSound).field("logo", &SoundManager::logo);
    r.field("typingSound", &SoundManager::typingSound).field("scopeUpdated", &SoundManager::scopeUpdated);
    r.field("GunPurchased", &SoundManager::GunPurchased).field("PlayAfterGunPurchase", &SoundManager::PlayAfterGunPurchase);
    r.field("crowdScreaming", &SoundManager::crowdScreaming);
    r.field("accuracy", &SoundManager::accuracy).field("damage", &SoundManager::damage);
    r.field("magazine", &SoundManager::magazine).field("recoil", &SoundManager::recoil);
    r.field("range", &SoundManager::range).field("zoom", &SoundManager::zoom);
    r.field("zombieModeGpBg", &SoundManager::zombieModeGpBg);
    r.method("PlayLogosound", &SoundManager::PlayLogosound);
    r.method("PlayDescButtonSound", &SoundManager::PlayDescButtonSound);
    r.method("PlayButtonSound", &SoundManager::PlayButtonSound).method("PlayNextSound", &SoundManager::PlayNextSound);
    r.method("PlayEnemyKilledSound", &SoundManager::PlayEnemyKilledSound);
    r.method("ResumeMusic", &SoundManager::ResumeMusic).method("PauseMusic", &SoundManager::PauseMusic);
}
DEADEYE_REGISTER(SoundManager)

void SoundManager::Awake() {
    SingletonBase::Awake();
    // A source assigned in the scene is kept; only an empty field gets a child object with a new
    // source.
    if (soundSource) return;
    GameObject* holder = GameObject::Create("enemyKilledAudioSoure", transform());
    AudioSource* source = holder->AddComponent<AudioSource>();
    // The source carries a clip, so it is told not to start by itself on waking.
    source->playOnAwake = false;
    source->clip = enemyKilledAudioClip;
    soundSource = source;
}

// A "backmusic" object with an audio source overrides the music source set in the scene. Without
// one, the existing reference stays.
void SoundManager::Start() {
    if (GameObject* backmusic = GameObject::Find("backmusic"))
        if (auto* source = backmusic->GetComponent<AudioSource>()) gamePlayAudioSource = source;
}

void SoundManager::PlayButtonSound() {
    if (uiEffectSounds) uiEffectSounds->Play();
}

void SoundManager::PlayNextSound() {
    if (playSound) playSound->Play();
}

void SoundManager::PlayEnemyKilledSound() { PlayOnShot(enemyKilledAudioClip.get()); }

// The clip is handed over per call, so the source's own clip is not replaced. A null clip is
// ignored.
void SoundManager::PlayOnShot(AudioClip* clip) {
    if (soundSource && clip) soundSource->PlayOneShot(clip);
}

void SoundManager::PlayLogosound() {
    if (logo) logo->Play();
}

// The new clip replaces the current one even when it is null, so the former track is not kept for
// a later ResumeMusic.
void SoundManager::PlayMusic(AudioClip* clip) {
    if (!gamePlayAudioSource) return;
    gamePlayAudioSource->clip = clip;
    gamePlayAudioSource->Play();
}

void SoundManager::ResumeMusic() {
    if (gamePlayAudioSource) gamePlayAudioSource->Play();
}

void SoundManager::PauseMusic() {
    if (gamePlayAudioSource) gamePlayAudioSource->Pause();
}

// The table pairs each name with a pointer to a member, so the clip is read from this object at
// the time of the call. A new voice needs a clip field and a row here.
void SoundManager::PlayDescButtonSound(const std::string& name) {
    const std::pair<const char*, Ref<AudioClip> SoundManager::*> voices[] = {
        {"accuracy", &SoundManager::accuracy}, {"damage", &SoundManager::damage},
        {"magazine", &SoundManager::magazine}, {"recoil", &SoundManager::recoil},
        {"range", &SoundManager::range},       {"zoom", &SoundManager::zoom},
    };
    for (const auto& [voiceName, clip] : voices) {
        // All voices share one source, so starting a voice replaces the clip of the one before.
        if (name != voiceName || !gunPartSound) continue;
        gunPartSound->clip = this->*clip;
        gunPartSound->Play();
    }
}

}  // namespace deadeye
