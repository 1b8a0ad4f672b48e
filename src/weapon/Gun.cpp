// The rifle's shot, magazine, zoom, recoil kick, sway and tutorial target lock.
#include "weapon/Gun.h"

#include <algorithm>
#include <cmath>

#include "enemies/CivilianType.h"
#include "enemies/EnemyHealthManager.h"
#include "menus/SoundManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayTipHandler.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/LevelOneTutorial.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/kits/tween/Tween.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/BulletScript.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/OnscreenIndicator.h"
#include "weapon/PlayContext.h"
#include "weapon/PlayerHealthManager.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Turns a request to shoot into rays from the view camera and lets the tag and components of the
// struck object choose the outcome: character damage, an explosion, a plain impact or the end of
// the mission. Shoot hands a hit down through HandleHit, HandleCharacterHit and
// HandleLastEnemyHit, and a false coming back ends the shot before a round is taken. Awake must
// run first, since it fills the magazine and stores the rest position that the sway works from.
// Update then eases the zoom and sets the aiming sensitivity, while FixedUpdate moves the rifle
// and watches the tutorial's aim.
DEADEYE_REGISTER(Gun)

void Gun::Reflect(Reflector<Gun>& r) {
    // AmmoIn, positionTemp and FPSmotor are not registered here because Awake works them out from
    // the rifle's own setup.
    r.base<Behaviour>();
    r.field("Active", &Gun::Active);
    r.field("Bullets", &Gun::Bullets);
    r.field("projectile", &Gun::projectile);
    r.field("bulletSpawnPoint", &Gun::bulletSpawnPoint);
    r.field("MuzzlePoint", &Gun::MuzzlePoint);
    r.field("MuzzleFX", &Gun::MuzzleFX);
    r.field("NormalCamera", &Gun::NormalCamera);
    r.field("gunCamera", &Gun::gunCamera);
    r.field("FireRate", &Gun::FireRate);
    r.field("KickPower", &Gun::KickPower);
    r.field("ZoomFOVLists", &Gun::ZoomFOVLists);
    r.field("SoundGunFire", &Gun::SoundGunFire);
    r.field("SoundBoltEnd", &Gun::SoundBoltEnd);
    r.field("SoundReloadStart", &Gun::SoundReloadStart);
    r.field("SoundReloadEnd", &Gun::SoundReloadEnd);
    r.field("MouseSensitive", &Gun::MouseSensitive);
    r.field("InfinityAmmo", &Gun::InfinityAmmo);
    r.field("BulletNum", &Gun::BulletNum);
    r.field("Clip", &Gun::Clip);
    r.field("ClipSize", &Gun::ClipSize);
    r.field("AmmoPack", &Gun::AmmoPack);
    r.field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom);
    r.field("audiosource", &Gun::audiosource);
    r.field("ShootPose", &Gun::ShootPose);
    r.field("gunViewCameraPosition", &Gun::gunViewCameraPosition);
    r.field("inputController", &Gun::inputController);
    r.field("sniperScope", &Gun::sniperScope);
    r.field("automaticRifle", &Gun::automaticRifle);
    r.field("AnimationObject", &Gun::AnimationObject);
}

namespace {

constexpr float kShotRange = 2000.f;  // world units a shot's ray reaches
constexpr int kHitDamage = 100;       // every damaging rifle hit kills a character of 100 health
constexpr float kFriendlyBlastDamage = 500.f;

// Looks up through the parents, so a hit on a limb's collider still finds the ragdoll that sits
// higher in the character.
bool RagdollUpwards(const GameObject& struck) { return struck.GetComponentInParent<RagdollManager>() != nullptr; }

void PlayExplosionSound() {
    GameManager* game = GameManager::Instance();
    if (game && game->explosionSound) game->explosionSound->Play();
}

}  // namespace

void Gun::Awake() {
    rotationTemp = transform()->localRotation();
    // The sway rewrites the local position at every fixed step, so the rest position has to be
    // stored before the first one.
    positionTemp = transform()->localPosition();
    audiosource = Ref<AudioSource>(GetComponent<AudioSource>());
    // Searches down from the top of the rig, inactive objects included, so the view is found even
    // while its object is switched off.
    FPSmotor = Ref<FPSController>(transform()->root()->gameObject()->GetComponentInChildren<FPSController>(true));
    Zooming = false;
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    if (PlayContext::ModeNo() == 3) {
        ClipSize = 50;
        if (sniperScope && automaticRifle) {
            sniperScope->SetActive(false);
            automaticRifle->SetActive(true);
        }
    }
    // Must follow the mode 3 override of ClipSize: that mode starts with 50 rounds, the others
    // with the size set on the rifle.
    AmmoIn = ClipSize;
    if (gunCamera) {
        Transform* view = gunCamera->transform();
        view->SetParent(transform());
        if (gunViewCameraPosition)
            view->SetPositionAndRotation(gunViewCameraPosition->position(), gunViewCameraPosition->rotation());
    }
}

void Gun::Start() {
    // Finding an Animation here also stops UpdateGun for this rifle, because that method returns
    // as soon as AnimationObject is set.
    if (!AnimationObject) AnimationObject = Ref<Animation>(GetComponent<Animation>());
}

void Gun::Update() { UpdateGun(); }

void Gun::FixedUpdate() {
    if (GameManager::levelNoToStartForTesting <= 0) TutorialTargetLock();
    UpdateFixedGun();
}

void Gun::SetActive(bool active) {
    Active = active;
    gameObject()->SetActive(active);
    Zooming = false;
    IndexZoom = 0;
    // Restores the field of view in one step: the gradual zoom-out runs in Update, which a rifle
    // that has just been switched off no longer gets.
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

void Gun::Zoom(bool val) {
    Zooming = val;
    // The rifle model is not drawn while the scope is up.
    if (FPSmotor) FPSmotor->HideGun(!val);
}

void Gun::ZoomDelta(float plus) {
    // The value is the field of view, in degrees, that UpdateGun eases towards. Zero or a negative
    // amount becomes 1, so the camera is not driven to an empty view.
    if (Active) zoomValue = plus > 0.f ? plus : 1.f;
}

void Gun::ZoomToggle() {
    // Steps through the zoom list and wraps to unzoomed. With three entries the index goes 0, 1,
    // 2, 0; with one entry or none the test fails at once and the rifle stays unzoomed.
    if (IndexZoom + 1 < static_cast<int>(ZoomFOVLists.size())) {
        ++IndexZoom;
        Zooming = true;
    } else {
        IndexZoom = 0;
        Zooming = false;
    }
}

void Gun::OffsetAdjust(Vector2 adj) { Offset += adj; }

void Gun::ShootAnimation() {
    if (!AnimationObject) return;
    // Stopping first makes the pose start again from its beginning when the previous shot's pose
    // is still playing.
    AnimationObject->Stop();
    AnimationObject->Play(ShootPose);
}

void Gun::Shoot() {
    // An empty magazine or an inactive rifle leaves without sound, animation or event.
    if (!Active || AmmoIn <= 0) return;
    ShootAnimation();
    PlayOnce(SoundGunFire);
    // BulletNum counts rays, not rounds: with BulletNum 3, three rays are cast and three hits can
    // land, yet AmmoIn drops by one after the loop.
    for (int i = 0; i < BulletNum; ++i) {
        if (!Bullets) continue;
        RaycastHit hit;
        if (CastShotRay(hit)) {
            if (!HandleHit(hit)) return;  // the shot ended early and takes no round
        } else {
            Kick();
            // A missed tracer flies on to the end of the shot's reach.
            if (NormalCamera) {
                Transform* view = NormalCamera->transform();
                Tracer(view->position() + view->forward() * kShotRange, 0.1f);
            }
        }
        // Raised once per ray that did not end the shot. The paths that return false skip this
        // line, so those that count as a fired bullet raise the event themselves.
        OnBulletFired.Invoke();
    }
    // Has to come before StartBoltOrZoomOut, which reads the new count: going from 2 to 1 plays
    // the bolt, going from 1 to 0 starts the zoom-out.
    --AmmoIn;
    if (gameObject()->activeInHierarchy()) StartBoltOrZoomOut();
}

bool Gun::CastShotRay(RaycastHit& hit) const {
    if (!NormalCamera) return false;
    Transform* view = NormalCamera->transform();
    // True guarantees a collider, so callers use hit.collider without testing it. A missing camera
    // counts as a miss.
    return Physics::Raycast(view->position(), view->forward(), hit, kShotRange) && hit.collider;
}

bool Gun::HandleHit(const RaycastHit& hit) {
    GameObject* struck = hit.collider->gameObject();
    auto* explosive = struck->GetComponent<BarrelExplosionScript>();
    // The order of the tests matters. A friendly explosive is caught first, and characters come
    // before other explosives, so a vest on an enemy's collider reaches the mission 6 check
    // instead of going off as a barrel.
    if (struck->CompareTag("Friend") && explosive) {
        PlayExplosionSound();
        explosive->DoAction();
        // Falls back to a search of the scene when no instance has been recorded.
        PlayerHealthManager* player = PlayerHealthManager::ins ? PlayerHealthManager::ins.get() : FindObjectOfType<PlayerHealthManager>();
        if (player) player->TakeDamage(kFriendlyBlastDamage);
        return false;
    }
    if (struck->CompareTag("Enemy") || struck->CompareTag("Head")) return HandleCharacterHit(hit, struck->CompareTag("Head"));
    if (explosive) {
        if (PlayContext::MissionIndex() == 6) GameManager::IsJacketExplode = true;
        Kick();
        PlayExplosionSound();
        explosive->DoAction();
        return true;
    }
    Tracer(hit.point, 0.5f);
    Kick();
    return true;
}

bool Gun::HandleCharacterHit(const RaycastHit& hit, bool headShot) {
    GameObject* struck = hit.collider->gameObject();
    if (PlayerPrefs::GetInt("isTutorial") != 1) PlayerPrefs::SetInt("isTutorial", 1);
    // The struck collider may be a head or a limb, while the health sits higher up, so the search
    // includes the parents.
    EnemyHealthManager* ehm = struck->GetComponentInParent<EnemyHealthManager>();
    if (!ehm) {
        // A character without health cannot be hurt; the hit lands like one on scenery.
        Tracer(hit.point, 0.5f);
        Kick();
        return true;
    }
    // Releases the auto-aim from this character once it has been hit.
    if (ehm->amITarget && FPSController::instance) FPSController::instance->TargetToAutoAim.reset();
    if (auto* indicator = struck->GetComponentInParent<OnscreenIndicator>()) indicator->DestroyPointer();

    GameManager* game = GameManager::Instance();
    const bool hostile = ehm->civilianType == CivilianType::ENEMEY;
    // Picks out the hit that would end the fight: one enemy left, still alive, with no more health
    // than one hit takes. At 100 health it qualifies; at 150 it takes ordinary damage; at 0 it is
    // already dead and must not start another kill shot.
    if (hostile && game && game->currentRemaingEnemies <= 1 && ehm->m_Health >= 1 && ehm->m_Health <= kHitDamage)
        return HandleLastEnemyHit(hit, *ehm, headShot);

    Kick();
    if (!hostile || ehm->m_Health <= 0) {
        // Every collider of a civilian takes the hit, arms and legs as well as its body.
        if (ehm->civilianType == CivilianType::Other || ehm->civilianType == CivilianType::Helper ||
            ehm->civilianType == CivilianType::LOCAL) {
            ehm->ApplyDamage(kHitDamage, false);
            if (RagdollUpwards(*struck)) BloodBurst(hit);
        } else {
            // Vehicles and the dead take damage only through their own collider.
            if (auto* own = struck->GetComponent<EnemyHealthManager>()) own->ApplyDamage(kHitDamage, false);
            if (struck->GetComponent<RagdollManager>()) BloodBurst(hit);
        }
    } else {
        if (RagdollUpwards(*struck)) BloodBurst(hit);
        ehm->ApplyDamage(kHitDamage, headShot);
    }
    Tracer(hit.point, 0.5f);
    return true;
}

bool Gun::HandleLastEnemyHit(const RaycastHit& hit, EnemyHealthManager& ehm, bool headShot) {
    GameObject* struck = hit.collider->gameObject();
    GameManager* game = GameManager::Instance();
    SoundManager* sounds = SoundManager::Instance();
    const int mission = PlayContext::MissionIndex();
    // game is used without a test here because the caller has already checked it.
    if (mission == 7 && game->PlayerHeli) game->PlayerHeli->SetActive(false);
    if (sounds && sounds->gamePlayAudioSource) sounds->gamePlayAudioSource->volume = 0.3f;

    if (mission == 6) {
        // The target wears an explosive vest: only a hit on the vest wins the mission.
        if (auto* vest = struck->GetComponent<BarrelExplosionScript>()) {
            GameManager::IsJacketExplode = true;
            PlayExplosionSound();
            vest->DoAction();
            return false;
        }
        if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) {
            // Marked as failed before the damage is dealt, so the flag is already up when the
            // enemy's death is handled.
            ui->isLevelfail = true;
            SetShown(ui->gpPanel, false);
        }
        if (RagdollUpwards(*struck)) BloodBurst(hit);
        ehm.ApplyDamage(kHitDamage, headShot);
        StartRoutine(FailMissionAfterDelay());
        return false;
    }

    // A head shot passes in either case; a body hit passes only when the mission does not demand
    // head shots.
    if (!game->canTakeAllHeadShots || headShot) {
        // The kill shot: the bullet camera flies a bullet to the target and deals the damage.
        if (bulletSpawnPoint) {
            // Bullets is known to be set here, since Shoot skips the ray without it.
            GameObject* bullet = Instantiate(Bullets.get(), bulletSpawnPoint->position(), bulletSpawnPoint->rotation());
            if (auto* script = bullet ? bullet->GetComponent<BulletScript>() : nullptr)
                script->ShotBullet(true, struck, hit.point, headShot);
        }
        if (sounds && sounds->heartBeat) sounds->heartBeat->Stop();
        if (PlayContext::ModeNo() == 0 && inputController) inputController->HideAim();
        if (MuzzleFX && MuzzlePoint) {
            // The flash is a child of the muzzle, so it moves with the rifle during its three
            // seconds.
            GameObject* flash = Instantiate(MuzzleFX.get(), MuzzlePoint->position(), MuzzlePoint->rotation(), MuzzlePoint.get());
            if (flash) Object::Destroy(flash, 3.f);
        }
        game->HideOffscreenIndication();
        // Raised here because returning false skips the call in Shoot.
        OnBulletFired.Invoke();
        return false;
    }

    // Head shots are demanded and the body was hit: no damage, no round taken, a caution.
    Kick();
    if (RagdollUpwards(*struck)) BloodBurst(hit);
    ehm.ApplyDamage(0, false);
    // No round was taken, so AmmoIn is still above zero and this plays the bolt sound, not the
    // zoom-out.
    StartBoltOrZoomOut();
    OnBulletFired.Invoke();
    if (GamePlayTipHandler* tips = GamePlayTipHandler::Instance()) tips->ShowCautionScreen("ATTENTION", "TAKE A HEADSHOT");
    return false;
}

void Gun::Kick() {
    if (FPSmotor) FPSmotor->Stun(KickPower);
}

void Gun::BloodBurst(const RaycastHit& hit) {
    // The blood effect belongs to the bullet template, so the template's script is read without
    // creating a bullet.
    auto* bullet = Bullets ? Bullets->GetComponent<BulletScript>() : nullptr;
    if (!bullet || !bullet->largeBloodParticle || !hit.transform) return;
    // Made a child of the struck transform so that the blood follows the body as it falls; the
    // world position is set afterwards to move it to the exact point of impact.
    GameObject* blood = Instantiate(bullet->largeBloodParticle.get(), hit.transform.get());
    if (!blood) return;
    blood->transform()->set_position(hit.point);
    blood->transform()->set_localRotation(Quaternion{1.f, 0.f, 0.f, 0.f});
}

void Gun::Tracer(const Vector3& to, float duration) {
    if (PlayContext::ModeNo() != 3 || !projectile || !bulletSpawnPoint) return;
    GameObject* tracer = Instantiate(projectile.get(), bulletSpawnPoint->position(), transform()->rotation());
    if (!tracer) return;
    Ref<GameObject> flying(tracer);
    // The callback holds a Ref and tests it, because the tracer may already be gone when its
    // flight ends.
    Tween::Move(tracer->transform(), to, duration).setOnComplete([flying] {
        if (flying) Object::Destroy(flying.get());
    });
}

void Gun::StartBoltOrZoomOut() {
    // HandleLastEnemyHit calls this without checking, so the test for an active object is needed
    // here too.
    if (!gameObject()->activeInHierarchy()) return;
    if (AmmoIn > 0) StartRoutine(BoltSound());
    else StartRoutine(ZoomOutAfterLastRound());
}

Routine Gun::BoltSound() {
    // Real time keeps the bolt sound half a second after the shot even in slow motion; the
    // zoom-out below waits in game time instead.
    co_await WaitForSecondsRealtime{0.5f};
    PlayOnce(SoundBoltEnd);
}

Routine Gun::ZoomOutAfterLastRound() {
    co_await WaitForSeconds{0.5f};
    if (inputController) inputController->BulletAnimationCompleted();
    SoundManager* sounds = SoundManager::Instance();
    if (sounds && sounds->heartBeat) sounds->heartBeat->Stop();
}

Routine Gun::FailMissionAfterDelay() {
    GamePlayUIHandler* ui = GamePlayUIHandler::Instance();
    // Checked once, before the wait: a mission already won is not turned into a failure.
    if (ui && ui->isLevelComplete) co_return;
    co_await WaitForSecondsRealtime{2.f};
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
}

// The base rifle has no reload: a rifle that must reload in play is animator-driven.
void Gun::Reload() {}

void Gun::UpdateGunAmmo() {
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else {
        // With 90 in the pack and a clip of 30, Clip becomes 30 and the pack 60; with 20 left,
        // Clip becomes 20 and the pack 0. AmmoIn, which Shoot counts down, is not touched.
        Clip = std::min(AmmoPack, ClipSize);
        AmmoPack = AmmoPack > ClipSize ? AmmoPack - ClipSize : 0;
    }
    if (Clip > 0) PlayOnce(SoundReloadEnd);
}

void Gun::UpdateGun() {
    if (AnimationObject || !Active) return;
    WriteSensitivity();
    if (NormalCamera && Zooming && !ZoomFOVLists.empty()) {
        // Aiming slows as the view narrows: a zoomValue of 20 with MouseSensitive 1 gives 0.32.
        // WriteSensitivity has already run, so the view gets this value on the next frame.
        MouseSensitiveZoom = zoomValue * MouseSensitive * 0.016f;
        float& fov = NormalCamera->fieldOfView;
        // Closes a tenth of the gap each frame: from 60 towards 20 it goes to 56, then 52.4.
        fov += (zoomValue - fov) / 10.f;
    }
    if (!Zooming) EaseTowardsUnzoomed();
    FollowTimeScaleWithPitch();
}

void Gun::WriteSensitivity() {
    if (!FPSmotor) return;
    const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
    FPSmotor->sensitivityXMult = sensitivity;
    FPSmotor->sensitivityYMult = sensitivity;
}

void Gun::EaseTowardsUnzoomed() {
    if (!NormalCamera) return;
    float& fov = NormalCamera->fieldOfView;
    fov += (fovTemp - fov) / 10.f;
}

void Gun::FollowTimeScaleWithPitch() {
    // The shot's sound deepens in slow motion but stops at half pitch: a time scale of 0.2 gives
    // 0.5.
    if (audiosource) audiosource->pitch = std::max(Time::timeScale, 0.5f);
}

void Gun::PlayOnce(AudioClip* clip) {
    if (clip && audiosource) audiosource->PlayOneShot(clip);
}

void Gun::UpdateFixedGun() {
    if (!FPSmotor || !Active) return;
    const float speed = FPSmotor->motor ? glm::length(FPSmotor->motor->velocity()) : 0.f;
    const float s = Mathf::Clamp(speed * 0.5f, 0.f, 10.f);
    // The sway's pace follows the walking speed: below 2 units per second it almost stands still
    // at 0.02, from 2 to 4 it is 1, and above 4 it is 1.4. A speed of 5 gives s = 2.5 and so 1.4.
    const float rate = s > 2.f ? 1.4f : (s < 1.f ? 0.02f : 1.f);
    const float t = Time::time;
    // The vertical part runs at twice the sideways rate, so the rifle bobs once for each half of
    // its swing.
    const Vector3 offset{std::sin(rate * t * 5.f) * 0.002f, std::cos(rate * t * 10.f) * 0.003f, 0.f};
    // Moves only part of the way at each step, which smooths the jump when the pace changes.
    transform()->set_localPosition(Vec3::Lerp(transform()->localPosition(), positionTemp + offset, Time::fixedDeltaTime * 4.f));
}

void Gun::TutorialTargetLock() {
    LevelOneTutorial* tutorial = LevelOneTutorial::ins.get();
    RaycastHit hit;
    // Casts the same ray as a shot, so the lock shows just when a shot would strike. If nothing is
    // struck, the display stays as it was.
    if (!tutorial || !CastShotRay(hit)) return;
    GameObject* struck = hit.collider->gameObject();
    if (struck->CompareTag("Enemy") || struck->CompareTag("Head")) {
        SetShown(tutorial->Description, true);
        if (tutorial->inputController) tutorial->inputController->canNotAim = true;
        SetShown(tutorial->sliderObject, false);
        tutorial->targetlocked = true;
        if (tutorial->Description && tutorial->TargetLocked) {
            // The new parent comes first, since the anchored position below is measured from it.
            tutorial->Description->transform()->SetParent(tutorial->TargetLocked->transform(), false);
            if (auto* rect = tutorial->Description->GetComponent<RectTransform>()) rect->set_anchoredPosition({-300.f, 132.f});
        }
        if (tutorial->DescriptionText)
            if (auto* label = tutorial->DescriptionText->GetComponent<Text>()) label->text = "Target Locked ! Tap Here to Kill";
        tutorial->Shoot();
    } else if (tutorial->targetlocked) {
        SetShown(tutorial->Description, false);
    }
}

}  // namespace deadeye
