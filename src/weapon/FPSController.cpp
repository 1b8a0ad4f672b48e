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
    if (auto* body = GetComponent<Rigidbody>()) body->set_freezeRotation(true);
    originalRotation = game ? Quat::Euler(game->GetEularAnglesForTheCamera()) : Quaternion{1.f, 0.f, 0.f, 0.f};
}

void FPSController::Aim(Vector2 direction) {
    GameManager* game = GameManager::Instance();
    mouseDirection = game && game->isCompleted ? Vector2{0.f} : direction;
}

void FPSController::Update() {
    const Vector2 delta = mouseDirection * Vector2{sensitivityX, sensitivityY} * Vector2{sensitivityXMult, sensitivityYMult};
    // A swipe is applied once: frames in which the input does not aim (paused, bullet
    // camera, tutorial) must not keep turning the view by the last delta.
    mouseDirection = Vector2{0.f};
    stunY -= stunY / 20.f;

    rotationX = rotationXtemp = rotationXtemp + delta.x;
    rotationY = rotationYtemp = rotationYtemp + delta.y;
    // A full turn either way restarts the yaw; the overshoot is dropped.
    if (rotationX >= 360.f || rotationX <= -360.f) rotationX = rotationXtemp = 0.f;
    rotationX = rotationXtemp = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = rotationYtemp = ClampAngle(rotationY, minimumY, maximumY);

    auto* input = GetComponent<FPSInputController>();
    if (input && PlayContext::MissionIndex() == 0) input->canNotAim = true;

    if (!FPSmain) {
        transform()->set_localRotation(ViewRotation());
        return;
    }
    Transform* view = FPSmain->transform();
    if (FPSInputController::isScopeEnable && TargetToAutoAim) {
        FPSInputController::isScopeEnable = false;
        rotationX = rotationY = rotationXtemp = rotationYtemp = 0.f;
        view->LookAt(TargetToAutoAim->transform()->position());
        originalRotation = view->localRotation();
    }
    if (!input || !input->canNotAim) view->set_localRotation(ViewRotation());
}

Quaternion FPSController::ViewRotation() const {
    // Yaw about the world up axis, then pitch about the world left axis so that a positive
    // pitch and the recoil kick both lift the view.
    const Quaternion yaw = Quat::AngleAxis(rotationX, Vec3::up);
    const Quaternion pitch = Quat::AngleAxis(rotationY + stunY, Vec3::left);
    return originalRotation * yaw * pitch;
}

void FPSController::Stun(float val) { stunY = PlayContext::SelectedMode() == 3 ? val / 2.f : val; }

void FPSController::HideGun(bool visible) {
    if (GunView) GunView->set_enabled(visible);
}

void FPSController::ReserCamera() { originalRotation = Quaternion{1.f, 0.f, 0.f, 0.f}; }

void FPSController::UpdateCameraRotation() {
    mouseDirection = Vector2{0.f};
    originalRotation = Quaternion{1.f, 0.f, 0.f, 0.f};
}

void FPSController::StopAllProcessOfPlayerRotation() { rotationProcessStopped = true; }

float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return Mathf::Clamp(angle, min, max);
}

}  // namespace deadeye
