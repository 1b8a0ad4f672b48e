// The rifle's shot, magazine, zoom, recoil kick, sway and tutorial target lock.
#include "weapon/Gun.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/Reflector.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"

namespace deadeye {

DEADEYE_REGISTER(Gun)

void Gun::Reflect(Reflector<Gun>& r) {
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
}

void Gun::Awake() {}
void Gun::Start() {}
void Gun::Update() {}
void Gun::FixedUpdate() {}
void Gun::SetActive(bool) {}
void Gun::UpdateFixedGun() {}
void Gun::UpdateGun() {}
void Gun::ZoomDelta(float) {}
void Gun::Reload() {}
void Gun::Zoom(bool) {}
void Gun::ZoomToggle() {}
void Gun::OffsetAdjust(Vector2) {}
void Gun::ShootAnimation() {}
void Gun::Shoot() {}
void Gun::UpdateGunAmmo() {}
void Gun::WriteSensitivity() {}
void Gun::EaseTowardsUnzoomed() {}
void Gun::FollowTimeScaleWithPitch() {}
void Gun::PlayOnce(AudioClip*) {}
bool Gun::HandleHit(const RaycastHit&) { return true; }
bool Gun::HandleCharacterHit(const RaycastHit&, bool) { return true; }
bool Gun::HandleLastEnemyHit(const RaycastHit&, EnemyHealthManager&, bool) { return true; }
void Gun::Kick() {}
void Gun::BloodBurst(const RaycastHit&) {}
void Gun::Tracer(const Vector3&, float) {}
void Gun::StartBoltOrZoomOut() {}
void Gun::TutorialTargetLock() {}
bool Gun::CastShotRay(RaycastHit&) const { return false; }
Routine Gun::BoltSound() { co_return; }
Routine Gun::ZoomOutAfterLastRound() { co_return; }
Routine Gun::FailMissionAfterDelay() { co_return; }

}  // namespace deadeye
