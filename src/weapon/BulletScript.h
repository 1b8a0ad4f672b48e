// The kill-shot bullet: frozen world, a real-time flight to the hit point under the bullet
// camera, the damage on arrival, the ragdoll pushed from the struck part and a slow-motion
// ramp back to normal speed; then the input is told the shot has finished.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/tween/AnimationCurve.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;
class AudioClip;
class AudioSource;
class GameObject;
class RagdollManager;
class Rigidbody;

class BulletScript : public Behaviour {
public:
    Ref<GameObject> target;  // the struck collider's object
    Vector3 hitPoint{0.f};
    Ref<Rigidbody> ridibody;
    std::string DamageMethodName = "Damage";
    std::string DoHitMethodName = "DoHit";
    int Damage = 0;
    bool shotBullet = false;
    float lifeTime = 0.f;     // seconds the bullet lives after its sequence ends
    float bulletSpeed = 0.f;  // the flight time in seconds (real time), computed at firing
    Ref<GameObject> lastPart;
    Ref<GameObject> middlePart;
    Ref<GameObject> firstPart;  // the cameras follow this piece
    Ref<GameObject> particle;
    Ref<GameObject> particleLast;
    Ref<GameObject> blood;               // template attached to the struck part on arrival
    Ref<GameObject> largeBloodParticle;  // template the rifle spawns on ordinary hits
    AnimationCurve curve;                // easing of the flight
    bool headShot = false;
    bool secondBullet = false;  // use the single second-bullet camera instead of the set
    Ref<Transform> bulletRotatingTargetSecondBullet;
    Ref<AudioSource> audioSource;
    Ref<AudioClip> shootAnimationClip;
    Ref<AudioClip> lastPartSeparateClip;
    Ref<AudioClip> midPartSeparateClip;
    Ref<AudioClip> bulletSuspenseClip;
    std::vector<Ref<AudioClip>> lastPersonEndingClip;
    bool isLastEnemy = false;

    void ShotBullet(bool hasCameraEffect, GameObject* target, Vector3 hitPoint, bool head);
    // Whether a kill shot's sequence (flight, impact and slow-motion finish) is running.
    bool killShotRunning() const { return killShotRunning_; }
    // Whether any bullet of the scene is running a kill shot's sequence.
    static bool KillShotInProgress();
    // The flight's end: damage, ragdoll, and the slow-motion finish.
    void Complete();
    void EnableCamera();
    void DestroySimpleBullet();
    // Destroys the bullet val seconds (game time) later and gives the shot-finished notice now.
    void DestroyBullet(float val);
    // The position of target among the ragdoll's bones (first match), or 0.
    std::vector<int> GeTBodyPartIndex(RagdollManager* rag, Transform* target) const;

    // Called by the bullet's animation and the camera sequences.
    void SeperateEndPart();
    void SeperateMiddlePart();
    void SetTime(float time, float fixedTimeSteps);
    void PlaySoundEffect(AudioClip* clip);
    void RunningChecking();
    void DisableCamera();

    void Awake() override;

    static void Reflect(Reflector<BulletScript>& r);

private:
    // The world comes back from a standstill to full speed while the ragdoll falls.
    Routine SlowMotionFinish();
    Routine EndSounds();
    // The input's notice that the shot sequence is over.
    static void NotifyShotFinished();
    // The target went away in flight: nothing to strike, so the player is given the
    // gameplay view, display and normal time back.
    void AbandonKillShot();

    bool killShotRunning_ = false;
};

}  // namespace deadeye
