// The sniper's view: accumulates swipes into yaw and pitch (degrees), clamps them to the
// mission's limits, adds the rifle's recoil kick and turns the rig every frame. Raising the
// scope with an auto-aim target set snaps the view onto that target once.
#pragma once

#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;
class Camera;
class CharacterController;
class GameObject;

class FPSController : public Behaviour {
public:
    // The first controller created; a destroyed one counts as absent, so the next scene's
    // controller takes its place.
    static inline Ref<FPSController> instance;

    // The player's character motor; its speed drives the rifle's sway.
    Ref<CharacterController> motor;
    Vector2 mouseDirection{0.f};  // the swipe delta of the frame, in axis units
    Ref<Camera> FPSCamera;        // the player's view camera
    Ref<GameObject> FPSmain;      // the object that is turned; the own object when unset
    Ref<Camera> GunView;          // the camera that draws the rifle model
    float sensitivityXMult = 1.f;
    float sensitivityYMult = 1.f;
    float sensitivityX = 15.f;    // degrees per axis unit
    float sensitivityY = 15.f;
    float minimumX = -360.f;
    float maximumX = 360.f;
    float minimumY = -60.f;
    float maximumY = 60.f;
    float rotationX = 0.f;
    float rotationY = 0.f;
    float rotationXtemp = 0.f;
    float rotationYtemp = 0.f;
    Quaternion originalRotation{1.f, 0.f, 0.f, 0.f};
    float stunY = 0.f;            // pending recoil kick, degrees of pitch
    Ref<GameObject> TargetToAutoAim;
    bool rotationProcessStopped = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    // No swipe pending, no kick left to decay and the view already turned where the angles
    // say: Update would set everything to what it is.
    bool AtRest() const override;

    void Aim(Vector2 direction);
    void Stun(float val);
    void HideGun(bool visible);
    void ReserCamera();
    void UpdateCameraRotation();
    void StopAllProcessOfPlayerRotation();

    // Brings an angle into [-360, 360] by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    static void Reflect(Reflector<FPSController>& r);

private:
    Quaternion ViewRotation() const;
    // The recoil kick left after one more frame: a twentieth of it wears off each frame.
    float DecayedKick() const { return stunY - stunY / 20.f; }
    // The yaw and pitch the next Update leaves, from the angles and the pending swipe.
    std::pair<float, float> TurnedAngles() const;
    // The transform Update turns: the view object's, or the own one without it.
    Transform* Turned() const;
    // Whether Update turns that transform: always without a view object; with one, unless
    // the rifle input may not aim.
    bool TurnsView() const;
};

}  // namespace deadeye
