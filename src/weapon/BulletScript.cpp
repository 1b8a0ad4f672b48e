#include "weapon/BulletScript.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void BulletScript::Awake() {}

void BulletScript::ShotBullet(bool, GameObject*, Vector3, bool) {}

void BulletScript::Complete() {}

void BulletScript::EnableCamera() {}

void BulletScript::DestroySimpleBullet() {}

void BulletScript::DestroyBullet(float) {}

std::vector<int> BulletScript::GeTBodyPartIndex(RagdollManager*, Transform*) const { return {0}; }

void BulletScript::SeperateEndPart() {}

void BulletScript::SeperateMiddlePart() {}

void BulletScript::SetTime(float, float) {}

void BulletScript::PlaySoundEffect(AudioClip*) {}

void BulletScript::RunningChecking() {}

void BulletScript::DisableCamera() {}

void BulletScript::Reflect(Reflector<BulletScript>& r) {
    r.base<Behaviour>();
    r.field("DamageMethodName", &BulletScript::DamageMethodName);
    r.field("DoHitMethodName", &BulletScript::DoHitMethodName);
    r.field("Damage", &BulletScript::Damage);
    r.field("lifeTime", &BulletScript::lifeTime);
    r.field("lastPart", &BulletScript::lastPart);
    r.field("middlePart", &BulletScript::middlePart);
    r.field("firstPart", &BulletScript::firstPart);
    r.field("particle", &BulletScript::particle);
    r.field("particleLast", &BulletScript::particleLast);
    r.field("blood", &BulletScript::blood);
    r.field("largeBloodParticle", &BulletScript::largeBloodParticle);
    r.field("curve", &BulletScript::curve);
    r.field("secondBullet", &BulletScript::secondBullet);
    r.field("bulletRotatingTargetSecondBullet", &BulletScript::bulletRotatingTargetSecondBullet);
    r.field("audioSource", &BulletScript::audioSource);
    r.field("shootAnimationClip", &BulletScript::shootAnimationClip);
    r.field("lastPartSeparateClip", &BulletScript::lastPartSeparateClip);
    r.field("midPartSeparateClip", &BulletScript::midPartSeparateClip);
    r.field("bulletSuspenseClip", &BulletScript::bulletSuspenseClip);
    r.field("lastPersonEndingClip", &BulletScript::lastPersonEndingClip);
    r.method("SeperateEndPart", &BulletScript::SeperateEndPart);
    r.method("SeperateMiddlePart", &BulletScript::SeperateMiddlePart);
    r.method("PlaySoundEffect", &BulletScript::PlaySoundEffect);
    r.method("RunningChecking", &BulletScript::RunningChecking);
    r.method("DisableCamera", &BulletScript::DisableCamera);
}

DEADEYE_REGISTER(BulletScript)

}  // namespace deadeye
