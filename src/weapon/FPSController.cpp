// View rotation from swipes, recoil and the auto-aim snap.
#include "weapon/FPSController.h"

#include "mission/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "weapon/FPSInputController.h"
#include "weapon/PlayContext.h"

namespace deadeye {

// Turns swipes into a clamped yaw and pitch and writes them, together with the recoil kick, to the
// view as a rotation on top of a base one. Aim stores a swipe and Stun a kick; the next Update
// uses up the swipe, wears the kick down and carries out the auto-aim snap. Update and AtRest
// share the same const helpers, so both work from the same arithmetic.
DEADEYE_REGISTER(FPSController)

void FPSController::Reflect(Reflector<FPSController>& r) {
    r.base<Behaviour>();
    r.field("motor", &FPSController::motor);
    r.field("FPSCamera", &FPSController::FPSCamera);
    r.field("FPSmain", &FPSController::FPSmain);
    r.field("GunView", &FPSController::GunView);
    r.field("sensitivityXMult", &FPSController::sensitivityXMult);
    r.field("sensitivityYMult", &FPSController::sensitivityYMult);
    r.field("sensitivityX", &FPSController::sensitivityX);
    r.field("sensitivityY", &FPSController::sensitivityY);
    r.field("minimumX", &FPSController::minimumX);
    r.field("maximumX", &FPSController::maximumX);
    r.field("minimumY", &FPSController::minimumY);
    r.field("maximumY", &FPSController::maximumY);
    r.field("TargetToAutoAim", &FPSController::TargetToAutoAim);
    r.method("ReserCamera", &FPSController::ReserCamera);
    r.method("UpdateCameraRotation", &FPSController::UpdateCameraRotation);
    r.method("StopAllProcessOfPlayerRotation", &FPSController::StopAllProcessOfPlayerRotation);
}

void FPSController::Awake() {
    if (!instance) instance = Ref<FPSController>(this);
}

void FPSController::Start() {
    if (!FPSCamera) FPSCamera = Ref<Camera>(GetComponentInChildren<Camera>());
    GameManager* game = GameManager::Instance();
    if (game) game->AssignPostions();
    motor = Ref<CharacterController>(GetComponent<CharacterController>());
    // Keeps physics from turning the body against the angles set here.
    if (auto* body = GetComponent<Rigidbody>()) body->set_freezeRotation(true);
    // The mission's camera angles become the base that yaw and pitch are applied to; without a
    // game manager the base is no rotation.
    originalRotation = game ? Quat::Euler(game->GetEularAnglesForTheCamera()) : Quaternion{1.f, 0.f, 0.f, 0.f};
}

void FPSController::Aim(Vector2 direction) {
    GameManager* game = GameManager::Instance();
    // Once the mission is completed a swipe is replaced by zero, which also clears one still
    // waiting.
    mouseDirection = game && game->isCompleted ? Vector2{0.f} : direction;
}

std::pair<float, float> FPSController::TurnedAngles() const {
    // At the default sensitivity of 15 and multiplier of 1, a swipe of 0.2 turns the view by 3
    // degrees.
    const Vector2 delta = mouseDirection * Vector2{sensitivityX, sensitivityY} * Vector2{sensitivityXMult, sensitivityYMult};
    float yaw = rotationXtemp + delta.x;
    // A full turn either way restarts the yaw; the overshoot is dropped.
    if (yaw >= 360.f || yaw <= -360.f) yaw = 0.f;
    // With the default limits a pitch of 55 plus 10 is held at 60. Update stores the clamped
    // value, so a swipe back takes effect at once.
    return {ClampAngle(yaw, minimumX, maximumX), ClampAngle(rotationYtemp + delta.y, minimumY, maximumY)};
}

Transform* FPSController::Turned() const { return FPSmain ? FPSmain->transform() : transform(); }

bool FPSController::TurnsView() const {
    const auto* input = GetComponent<FPSInputController>();
    return !FPSmain || !input || !input->canNotAim;
}

void FPSController::Update() {
    // Has to come before the swipe is cleared, since TurnedAngles reads it.
    const auto [yaw, pitch] = TurnedAngles();
    // A swipe is applied once: frames in which the input does not aim (paused, bullet
    // camera, tutorial) must not keep turning the view by the last delta.
    mouseDirection = Vector2{0.f};
    // A kick of 10 shows as 9.5 in this frame and 9.025 in the next, so it fades by frames and not
    // by seconds.
    stunY = DecayedKick();
    rotationX = rotationXtemp = yaw;
    rotationY = rotationYtemp = pitch;

    if (PlayContext::MissionIndex() == 0)
        if (auto* input = GetComponent<FPSInputController>()) input->canNotAim = true;

    if (FPSmain && FPSInputController::isScopeEnable && TargetToAutoAim) {
        // Clearing the flag makes the snap happen once for each time it is set.
        FPSInputController::isScopeEnable = false;
        // The look-at rotation becomes the new base below, so angles left over from before would
        // turn the view off the target.
        rotationX = rotationY = rotationXtemp = rotationYtemp = 0.f;
        Transform* view = FPSmain->transform();
        view->LookAt(TargetToAutoAim->transform()->position());
        originalRotation = view->localRotation();
    }
    if (TurnsView()) Turned()->set_localRotation(ViewRotation());
}

// Tests the steps of Update one by one without writing anything, so a change to either needs the
// matching change in the other.
bool FPSController::AtRest() const {
    if (mouseDirection != Vector2{0.f} || DecayedKick() != stunY) return false;
    const auto [yaw, pitch] = TurnedAngles();
    if (yaw != rotationX || yaw != rotationXtemp || pitch != rotationY || pitch != rotationYtemp) return false;
    if (PlayContext::MissionIndex() == 0)
        if (const auto* input = GetComponent<FPSInputController>(); input && !input->canNotAim) return false;
    if (FPSmain && FPSInputController::isScopeEnable && TargetToAutoAim) return false;
    return !TurnsView() || Turned()->localRotation() == ViewRotation();
}

Quaternion FPSController::ViewRotation() const {
    // Yaw about the world up axis, then pitch about the world left axis so that a positive
    // pitch and the recoil kick both lift the view.
    const Quaternion yaw = Quat::AngleAxis(rotationX, Vec3::up);
    // The kick is added only here and stays out of the stored pitch and its limits: a pitch of 60
    // with a kick of 5 shows as 65.
    const Quaternion pitch = Quat::AngleAxis(rotationY + stunY, Vec3::left);
    return originalRotation * yaw * pitch;
}

// A new kick replaces the one still fading instead of adding to it; mode 3 halves it, so 4 becomes
// 2.
void FPSController::Stun(float val) { stunY = PlayContext::SelectedMode() == 3 ? val / 2.f : val; }

// Passing true switches the rifle's camera on, false switches it off.
void FPSController::HideGun(bool visible) {
    if (GunView) GunView->set_enabled(visible);
}

// Only the base is reset; the accumulated yaw and pitch stay and are applied to the new base.
void FPSController::ReserCamera() { originalRotation = Quaternion{1.f, 0.f, 0.f, 0.f}; }

void FPSController::UpdateCameraRotation() {
    mouseDirection = Vector2{0.f};
    originalRotation = Quaternion{1.f, 0.f, 0.f, 0.f};
}

void FPSController::StopAllProcessOfPlayerRotation() { rotationProcessStopped = true; }

float FPSController::ClampAngle(float angle, float min, float max) {
    // 400 becomes 40 before the limits apply, but 800 loses only one turn and is then clamped from
    // 440.
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return Mathf::Clamp(angle, min, max);
}

}  // namespace deadeye
