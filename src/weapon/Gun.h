// A rifle object: one ray per shot from the view camera's centre, whose struck collider's tag
// decides the outcome (a character is hurt, the last enemy is killed by the bullet camera,
// an explosive goes off); also the magazine, the zoom and its aiming sensitivity, the recoil
// kick, the weapon sway and the tutorial mission's target lock.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;
class Animation;
class AudioClip;
class AudioSource;
class Camera;
class EnemyHealthManager;
class FPSController;
class FPSInputController;
class GameObject;
class Transform;
struct RaycastHit;

class Gun : public Behaviour {
public:
    bool Active = true;
    Ref<GameObject> Bullets;           // template of the bullet-camera bullet
    Ref<GameObject> projectile;        // template of the tracer of mode 3
    Ref<Transform> bulletSpawnPoint;
    Ref<Transform> MuzzlePoint;
    Ref<GameObject> MuzzleFX;          // template of the muzzle flash
    Ref<Camera> NormalCamera;          // the view camera: rays start here, its field of view is the zoom
    Ref<Camera> gunCamera;             // draws the rifle model
    float FireRate = 0.2f;             // seconds of real time between shots
    float KickPower = 10.f;            // recoil, degrees of pitch
    std::vector<float> ZoomFOVLists;   // only its length is read
    int IndexZoom = 0;
    float zoomValue = 0.f;             // the slider's zoom amount
    Vector2 Offset{0.f};
    Ref<AudioClip> SoundGunFire;
    Ref<AudioClip> SoundBoltEnd;
    Ref<AudioClip> SoundReloadStart;
    Ref<AudioClip> SoundReloadEnd;
    float MouseSensitive = 1.f;        // aiming sensitivity unzoomed
    bool Zooming = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;                 // rays per shot
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;                    // rounds in the magazine; ClipSize once created
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.01f;  // aiming sensitivity zoomed, recomputed every frame
    Ref<AudioSource> audiosource;
    float fovTemp = 60.f;              // the unzoomed field of view, degrees
    Vector3 positionTemp{0.f};         // rest position of the sway
    std::string ShootPose = "Shoot";
    Ref<FPSController> FPSmotor;
    Ref<Animation> AnimationObject;
    Ref<Transform> gunViewCameraPosition;
    Ref<FPSInputController> inputController;
    Ref<GameObject> sniperScope;
    Ref<GameObject> automaticRifle;
    Event<> OnBulletFired;             // every bullet fired, hit or miss

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetActive(bool active);

    virtual void UpdateFixedGun();
    virtual void UpdateGun();
    virtual void ZoomDelta(float plus);
    virtual void Reload();
    virtual void Zoom(bool val);
    virtual void ZoomToggle();
    virtual void OffsetAdjust(Vector2 adj);
    virtual void ShootAnimation();
    virtual void Shoot();
    virtual void UpdateGunAmmo();

    static void Reflect(Reflector<Gun>& r);

protected:
    Quaternion rotationTemp{1.f, 0.f, 0.f, 0.f};  // the rifle's local rotation when created

    // The per-frame steps both variants share.
    void WriteSensitivity();
    void EaseTowardsUnzoomed();
    void FollowTimeScaleWithPitch();
    void PlayOnce(AudioClip* clip);

private:
    // The outcome of one ray; false when it ends the shot.
    bool HandleHit(const RaycastHit& hit);
    bool HandleCharacterHit(const RaycastHit& hit, bool headShot);
    bool HandleLastEnemyHit(const RaycastHit& hit, EnemyHealthManager& ehm, bool headShot);
    void Kick();
    void BloodBurst(const RaycastHit& hit);
    void Tracer(const Vector3& to, float duration);
    void StartBoltOrZoomOut();
    void TutorialTargetLock();
    bool CastShotRay(RaycastHit& hit) const;
    Routine BoltSound();
    Routine ZoomOutAfterLastRound();
    Routine FailMissionAfterDelay();
};

}  // namespace deadeye
