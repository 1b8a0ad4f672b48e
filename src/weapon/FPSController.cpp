// View rotation from swipes, recoil and the auto-aim snap.
#include "weapon/FPSController.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/Reflector.h"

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

void FPSController::Awake() {}
void FPSController::Start() {}
void FPSController::Update() {}
void FPSController::OnDestroy() {}
void FPSController::Aim(Vector2) {}
void FPSController::Stun(float) {}
void FPSController::HideGun(bool) {}
void FPSController::ReserCamera() {}
void FPSController::UpdateCameraRotation() {}
void FPSController::StopAllProcessOfPlayerRotation() {}
float FPSController::ClampAngle(float angle, float, float) { return angle; }

}  // namespace deadeye
