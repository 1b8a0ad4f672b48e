// The animator-driven rifle variant: triggers, smooth scoped zoom and scope sounds.
#include "weapon/AnimatorGun.h"

#include <algorithm>

#include "menus/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Math.h"
#include "platform/reflect/Reflector.h"
#include "weapon/FPSInputController.h"
#include "weapon/PlayContext.h"

namespace deadeye {

DEADEYE_REGISTER(AnimatorGun)

void AnimatorGun::Reflect(Reflector<AnimatorGun>& r) {
    r.base<Gun>();
    r.field("animator", &AnimatorGun::animator);
}

void AnimatorGun::Start() {
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
    if (!inputController) inputController = Ref<FPSInputController>(FindObjectOfType<FPSInputController>());
}

void AnimatorGun::UpdateGun() {
    // An empty magazine asks for the reload sequence every frame; the input ignores repeats.
    if (AmmoIn <= 0 && Time::timeScale > 0.f && inputController) inputController->BulletAnimationCompleted();
    // Near-frozen time (the bullet camera, pauses) holds the view and the sounds as they are.
    if (Time::timeScale <= 0.1f || !animator || !Active) return;
    WriteSensitivity();
    if (Zooming && !ZoomFOVLists.empty()) {
        // The slider value narrows the view to 60 - value degrees; aiming slows with it.
        const float target = 60.f - zoomValue;
        MouseSensitiveZoom = MouseSensitive * 0.016f * std::max(target, 1.f);
        if (NormalCamera) {
            float& fov = NormalCamera->fieldOfView;
            fov = Mathf::Lerp(fov, target, std::min(Time::deltaTime * 4.f, 1.f));
        }
        if (!_isSoundPlayed) {
            PlayScopeInSounds();
            _isSoundPlayed = true;
        }
    }
    if (!Zooming) {
        EaseTowardsUnzoomed();
        if (_isSoundPlayed && SoundManager::Instance()) {
            PlayScopeOutSounds();
            _isSoundPlayed = false;
        }
    }
    FollowTimeScaleWithPitch();
}

void AnimatorGun::PlayScopeInSounds() {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    sounds->PlayOnShot(sounds->scopeInOutClip.get());
    sounds->PlayOnShot(sounds->breathInClip.get());
    if (sounds->heartBeat) sounds->heartBeat->Play();
    if (sounds->ambientSource) sounds->ambientSource->Play();
}

void AnimatorGun::PlayScopeOutSounds() {
    SoundManager* sounds = SoundManager::Instance();
    sounds->PlayOnShot(sounds->scopeInOutClip.get());
    if (sounds->heartBeat) sounds->heartBeat->Stop();
    sounds->PlayOnShot(sounds->breathOutClip.get());
    if (sounds->ambientSource) sounds->ambientSource->Stop();
    // Mission index 10 keeps its music paused after the scope comes down.
    if (PlayContext::MissionIndex() != 10 && sounds->gamePlayAudioSource) sounds->gamePlayAudioSource->UnPause();
}

void AnimatorGun::Reload() {
    if (animator) animator->SetTrigger("Reload");
    PlayOnce(SoundReloadStart.get());
    UpdateGunAmmo();
}

void AnimatorGun::ShootAnimation() {
    if (animator) animator->SetTrigger("Shoot");
}

void AnimatorGun::UpdateGunAmmo() {
    Gun::UpdateGunAmmo();
    AmmoIn = ClipSize;  // the magazine is always refilled in full
}

}  // namespace deadeye
