// The kill-shot bullet: flight in real time under the bullet camera, impact, slow-motion finish.
#include "weapon/BulletScript.h"

#include <algorithm>

#include "enemies/EnemyHealthManager.h"
#include "menus/SoundManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/kits/sequencer/PlayableDirector.h"
#include "platform/kits/tween/Tween.h"
#include "platform/kits/vcam/VirtualCamera.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "weapon/BulletHitBody.h"
#include "weapon/BulletHitMessage.h"
#include "weapon/CameraFollowBullet.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"

namespace deadeye {

namespace {

constexpr float kNormalStep = 0.02f;      // seconds per physics step in normal play
constexpr float kSlowMotionStep = 0.008f; // finer steps while the world runs slowly
// Turns distance into flight time: 30 units take 30 / 10 = 3 s. An easing curve changes the pace
// along the way, not that total.
constexpr float kFlightSpeed = 10.f;      // world units per second of real time, before easing
constexpr float kSentAwaySpeed = 5000.f;  // the spent bullet leaves the view at once
constexpr float kStruckPartPush = 30.f;   // impulse on the struck bone along the flight
constexpr float kOverallPush = 2.f;       // impulse on every bone along the flight
// With kRampStepSeconds the whole ramp takes at least 200 * 0.015 = 3 s of real time.
constexpr int kRampSteps = 200;           // time scale 0 -> 1 in steps of 0.005
constexpr float kRampStepSeconds = 0.015f;  // real time between two ramp steps, at least a frame

void PlayOnce(AudioSource* source, AudioClip* clip) {
    if (source != nullptr && clip != nullptr) source->PlayOneShot(clip);
}

// The piece keeps its place in the world and stays behind while the bullet flies on.
void Detach(GameObject* piece) {
    if (piece != nullptr) piece->transform()->SetParent(nullptr, true);
}

void Show(GameObject* object) {
    if (object != nullptr) object->SetActive(true);
}

// Both targets are overwritten, so passing null clears one; the impact code uses this to stop a
// camera following while it keeps looking.
void Aim(VirtualCamera* camera, Transform* lookAt, Transform* follow) {
    if (camera == nullptr) return;
    camera->lookAt = lookAt;
    camera->follow = follow;
}

// Calls the named method on every component of the object and its parents that has one,
// passing the message; a missing receiver is no error.
void SendMessageUpwards(GameObject* from, const std::string& method, Object* message) {
    // The walk does not stop at the first receiver: each matching component up to the root gets
    // the same message object. The cast turns the component pointer into the type that declares
    // the method, which may be a base class.
    for (Transform* t = from != nullptr ? from->transform() : nullptr; t != nullptr; t = t->parent())
        for (const auto& component : t->gameObject()->components()) {
            const TypeInfo* type = component->type();
            const TypeInfo* owner = nullptr;
            const MethodInfo* info = type != nullptr ? type->FindMethod(method, &owner) : nullptr;
            if (info != nullptr && owner != nullptr && owner->cast) info->call(owner->cast(component.get()), message);
        }
}

// The first component of a registered type on the object or below it, searched depth first.
Behaviour* FindInTree(GameObject* object, const TypeInfo& type) {
    if (object == nullptr) return nullptr;
    // A match that is not a Behaviour does not count, and the search goes on into the children.
    if (auto* found = dynamic_cast<Behaviour*>(object->GetComponent(type))) return found;
    for (Transform* child : object->transform()->children())
        if (Behaviour* found = FindInTree(child->gameObject(), type)) return found;
    return nullptr;
}

// Hides the bullet model once it has struck. The mesh renderer is looked up by its registered
// name, so the bullet needs no drawing code of its own; without a renderer nothing is drawn.
void HideModel(GameObject* bullet) {
    const TypeInfo* meshRenderer = TypeRegistry::Find(std::string("MeshRenderer"));
    if (meshRenderer == nullptr) return;
    // Only the renderer is switched off; the bullet object stays active for the sounds, routines
    // and delayed destruction still to come.
    if (Behaviour* renderer = FindInTree(bullet, *meshRenderer)) renderer->set_enabled(false);
}

}  // namespace

void BulletScript::Awake() {
    ridibody = GetComponent<Rigidbody>();
    if (ridibody) ridibody->set_velocity(Vec3::zero);
}

// Two paths. Without the camera effect the bullet is only scheduled for destruction and the input
// is told at once; no target is set and no damage is dealt here. With it, the world freezes and
// the tween carries the bullet to the hit point, where Complete takes over.
void BulletScript::ShotBullet(bool hasCameraEffect, GameObject* struck, Vector3 point, bool head) {
    PlayOnce(audioSource, shootAnimationClip);
    headShot = head;
    SoundManager* sound = SoundManager::Instance();
    if (sound != nullptr && sound->ambientSource) sound->ambientSource->Play();
    isLastEnemy = hasCameraEffect;
    if (!hasCameraEffect) {
        shotBullet = true;
        // Five seconds of game time to live, but the shot-finished notice goes out immediately, so
        // the input does not wait for the bullet to disappear.
        DestroyBullet(5.f);
        return;
    }
    EnableCamera();
    target = struck;
    hitPoint = point;
    shotBullet = true;
    killShotRunning_ = true;
    // Everything on game time stops here. The flight still advances because its tween ignores the
    // time scale, and each way out of Complete has to bring the scale back to 1.
    Time::timeScale = 0.f;
    transform()->LookAt(hitPoint);
    // Holds a duration, despite the name: 50 units away gives 5 s, which Tween::Move takes as its
    // length.
    bulletSpeed = Vec3::Distance(transform()->position(), hitPoint) / kFlightSpeed;
    TweenHandle flight = Tween::Move(transform(), hitPoint, bulletSpeed).setIgnoreTimeScale().setOnComplete([this] { Complete(); });
    // An empty curve leaves the tween's own default easing in place.
    if (!curve.empty()) flight.setEase(curve);
    if (FPSController::instance) FPSController::instance->HideGun(false);
    if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->HideGamePlayUI();
}

// Without a CameraFollowBullet in the scene this does nothing, and the flight runs under the
// current view.
void BulletScript::EnableCamera() {
    CameraFollowBullet* follower = CameraFollowBullet::Find();
    if (follower == nullptr) return;
    if (secondBullet) {
        Aim(follower->virtialCameraForSecondBullet, bulletRotatingTargetSecondBullet, bulletRotatingTargetSecondBullet);
    } else {
        // A bullet with no firstPart passes null, which clears the aim of the whole camera set.
        Transform* piece = firstPart ? firstPart->transform() : nullptr;
        for (const Ref<VirtualCamera>& camera : follower->virtualCamera) Aim(camera, piece, piece);
    }
    if (auto* camera = follower->GetComponent<Camera>()) camera->set_enabled(true);
    follower->target = transform();
    if (follower->playableDirector) follower->playableDirector->Play();
    for (const Ref<Camera>& camera : follower->cameras)
        if (camera) camera->set_enabled(false);
}

bool BulletScript::KillShotInProgress() {
    // The flag belongs to each bullet, so all bullets in the scene are asked; the cost grows with
    // their number.
    for (BulletScript* bullet : FindObjectsOfType<BulletScript>())
        if (bullet->killShotRunning()) return true;
    return false;
}

// Runs when the flight tween ends. A target with a ragdoll leads to the slow-motion finish; one
// without gets normal time back at once through DestroySimpleBullet.
void BulletScript::Complete() {
    Time::fixedDeltaTime = kNormalStep;
    // Checked before the damage and the ragdoll, which need the target. A call outside a kill shot
    // with no target is not abandoned: it skips those steps and ends in DestroySimpleBullet.
    if (killShotRunning_ && !target) return AbandonKillShot();
    RagdollManager* ragdoll = target ? target->GetComponentInParent<RagdollManager>() : nullptr;
    // The target is the struck collider's object, perhaps a single limb, so the health component
    // is searched for on its parents too.
    if (target)
        if (auto* health = target->GetComponentInParent<EnemyHealthManager>()) health->ApplyDamage(100, headShot);
    const Vector3 forward = transform()->forward();
    if (ragdoll != nullptr) {
        if (blood) {
            // Parented to the struck part with a zero offset, so the splash sits at that part's
            // origin rather than at hitPoint and moves with it as the body falls.
            GameObject* splash = Instantiate(blood.get(), target->transform());
            splash->transform()->set_localPosition(Vec3::zero);
            splash->transform()->set_localRotation(Quat::identity);
        }
        if (SoundManager::Instance() != nullptr) StartRoutine(EndSounds());
        // The struck bone gets an impulse of 30 and each bone one of 2, both along the bullet's
        // flight.
        ragdoll->StartRagdoll(GeTBodyPartIndex(ragdoll, target->transform()), forward * kStruckPartPush,
                              forward * kOverallPush);
    }
    CameraFollowBullet* follower = CameraFollowBullet::Find();
    if (follower != nullptr && follower->bulletEffect) follower->bulletEffect->SetActive(false);
    HideModel(gameObject());
    Transform* struck = target ? target->transform() : nullptr;
    if (secondBullet) {
        // Follow is cleared so the camera stays with the victim instead of chasing the bullet,
        // which is about to be sent away.
        if (follower != nullptr) Aim(follower->virtialCameraForSecondBullet, struck, nullptr);
    } else if (follower != nullptr) {
        // Only positions 4 and 5 of the set are turned to the victim; a set of five cameras has
        // just position 4 adjusted.
        for (std::size_t i : {std::size_t{4}, std::size_t{5}})
            if (i < follower->virtualCamera.size()) Aim(follower->virtualCamera[i], struck, nullptr);
    }
    // Takes effect once time runs again: in the 0.06 s at full speed that opens the finish, the
    // bullet covers about 300 units.
    if (ridibody) ridibody->set_velocity(forward * kSentAwaySpeed);
    if (ragdoll != nullptr) StartRoutine(SlowMotionFinish());
    else DestroySimpleBullet();
}

// Bones are compared by transform identity. A match on the third bone gives {2}; no match or a
// null ragdoll gives {0}, the same as a match on the first, so the result is never empty.
std::vector<int> BulletScript::GeTBodyPartIndex(RagdollManager* rag, Transform* part) const {
    if (rag != nullptr)
        for (std::size_t i = 0; i < rag->ragdollBones.size(); ++i)
            if (rag->ragdollBones[i] && rag->ragdollBones[i].get() == part) return {static_cast<int>(i)};
    return {0};
}

// Full speed for a moment, a dead stop, then a ramp back to normal. Steps 1, 100 and 200 set time
// scales of 0.005, 0.5 and 1.
Routine BulletScript::SlowMotionFinish() {
    co_await EndOfFrame{};
    // The ragdoll's first push plays at full speed.
    Time::timeScale = 1.f;
    // Waits in game time, so the scale must already be 1; at 0 this wait would never end. It spans
    // about three normal physics steps of 0.02 s.
    co_await WaitForSeconds{0.06f};
    Time::timeScale = 0.f;
    // At a time scale of 0.5, steps of 0.02 s would give 25 physics updates per real second; 0.008
    // s gives 62.5, so the fall looks smoother.
    Time::fixedDeltaTime = kSlowMotionStep;
    // Counted in whole steps so the ramp cannot overshoot or stop short by rounding.
    for (int step = 1; step <= kRampSteps; ++step) {
        Time::timeScale = std::min(1.f, static_cast<float>(step) / kRampSteps);
        // Real time is needed here: at a scale of 0.005, a game-time wait of 0.015 s would last 3
        // real seconds.
        co_await WaitForSecondsRealtime{kRampStepSeconds};
    }
    Time::fixedDeltaTime = kNormalStep;
    // Cleared before the notice, so code that reacts to it and asks KillShotInProgress no longer
    // counts this bullet.
    killShotRunning_ = false;
    NotifyShotFinished();
    // Written after the notice, so it overrides any time scale set in response to it.
    Time::timeScale = 1.f;
    Object::Destroy(gameObject(), lifeTime);
}

// Gives back what ShotBullet took away: the camera, the gun and the display. No damage is dealt.
void BulletScript::AbandonKillShot() {
    if (CameraFollowBullet* follower = CameraFollowBullet::Find()) follower->ReturnToGameplay();
    if (FPSController::instance) FPSController::instance->HideGun(true);
    GameManager* game = GameManager::Instance();
    // A mission already completed does not get its gameplay display restarted; without a
    // GameManager the display is started.
    if (!game || !game->isCompleted)
        if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->StartGame();
    DestroySimpleBullet();
}

Routine BulletScript::EndSounds() {
    // Stopped first, so leftover flight sounds do not run into the ending clip played on the same
    // source.
    if (audioSource) audioSource->Stop();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEnemyKilledSound();
    if (!lastPersonEndingClip.empty()) {
        const int pick = Random::Range(0, static_cast<int>(lastPersonEndingClip.size()));
        PlayOnce(audioSource, lastPersonEndingClip[static_cast<std::size_t>(pick)]);
    }
    // Counted in real time because the slow-motion finish runs alongside: its ramp of about 3 s
    // holds only about 1.5 s of game time.
    if (isLastEnemy) co_await WaitForSecondsRealtime{1.f};
    // The manager is fetched again, since it may have gone during the wait.
    if (SoundManager* sound = SoundManager::Instance())
        if (sound->gamePlayAudioSource) sound->gamePlayAudioSource->volume = 1.f;
}

// The ending without slow motion: step and time scale return to normal in one go, and the flag is
// cleared before the input is told.
void BulletScript::DestroySimpleBullet() {
    Time::fixedDeltaTime = kNormalStep;
    Time::timeScale = 1.f;
    killShotRunning_ = false;
    NotifyShotFinished();
    Object::Destroy(gameObject(), lifeTime);
}

// Leaves the time scale and physics step alone, so a caller that changed them must restore them
// itself, as RunningChecking does.
void BulletScript::DestroyBullet(float val) {
    killShotRunning_ = false;
    Object::Destroy(gameObject(), val);
    NotifyShotFinished();
}

void BulletScript::NotifyShotFinished() {
    // A scene without an input controller just misses the notice.
    if (auto* input = FindObjectOfType<FPSInputController>()) input->BulletAnimationCompleted();
}

void BulletScript::SeperateEndPart() {
    PlayOnce(audioSource, lastPartSeparateClip);
    Show(particleLast);
    Detach(lastPart);
}

void BulletScript::SeperateMiddlePart() {
    PlayOnce(audioSource, midPartSeparateClip);
    PlayOnce(audioSource, bulletSuspenseClip);
    Show(particle);
    Detach(middlePart);
}

// The previous values are not kept; the end of a kill shot writes the normal ones over whatever is
// set here.
void BulletScript::SetTime(float time, float fixedTimeSteps) {
    Time::timeScale = time;
    Time::fixedDeltaTime = fixedTimeSteps;
}

void BulletScript::PlaySoundEffect(AudioClip* clip) { PlayOnce(audioSource, clip); }

// An impact by proximity: nothing happens until the bullet is within 1 unit of hitPoint. Then both
// sides are told by message, time returns to normal and the bullet is destroyed 3 s later.
void BulletScript::RunningChecking() {
    if (!target || Vec3::Distance(transform()->position(), hitPoint) >= 1.f) return;
    // Lives on the stack, so receivers may read it during the call but must not keep its address.
    BulletHitMessage message;
    message.damage = Damage;
    message.bullet = gameObject();
    message.hitForce = 20.f;
    message.distance = 5.f;
    if (auto* hitBody = target->GetComponent<BulletHitBody>(); hitBody != nullptr && hitBody->impactParticle)
        Instantiate(hitBody->impactParticle.get(), hitPoint, target->transform()->rotation(), target->transform());
    // The struck object and its parents hear first, then the bullet's own chain under the other
    // method name.
    SendMessageUpwards(target, DamageMethodName, &message);
    SendMessageUpwards(gameObject(), DoHitMethodName, &message);
    shotBullet = false;
    Time::timeScale = 1.f;
    Time::fixedDeltaTime = kNormalStep;
    HideModel(gameObject());
    CameraFollowBullet* follower = CameraFollowBullet::Find();
    if (follower != nullptr && follower->virtualCamera.size() > 2) Aim(follower->virtualCamera[2], target->transform(), nullptr);
    if (ridibody) ridibody->set_velocity(transform()->forward() * bulletSpeed);
    if (follower != nullptr) follower->target = nullptr;
    Invoke("DestroyBullet", 3.f, [this] { DestroyBullet(0.f); });
}

void BulletScript::DisableCamera() {}

// The strings are the names by which data and animation events reach these members. State such as
// target, hitPoint and headShot is left out because ShotBullet fills it in.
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
    r.method("EnableCamera", &BulletScript::EnableCamera);
    r.method("DestroyBullet", &BulletScript::DestroyBullet);
}

DEADEYE_REGISTER(BulletScript)

}  // namespace deadeye
