// Touch input of the sniper: aim, zoom slider, trigger with its fire gate, round icons, reload.
#include "weapon/FPSInputController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "weapon/FPSController.h"
#include "weapon/GunHanddle.h"

namespace deadeye {

DEADEYE_REGISTER(FPSInputController)

void FPSInputController::Reflect(Reflector<FPSInputController>& r) {
    r.base<Behaviour>();
    r.field("gunHanddle", &FPSInputController::gunHanddle);
    r.field("FPSmotor", &FPSInputController::FPSmotor);
    r.field("slider", &FPSInputController::slider);
    r.field("x2X", &FPSInputController::x2X);
    r.field("img", &FPSInputController::img);
    r.field("normal", &FPSInputController::normal);
    r.field("touchRig", &FPSInputController::touchRig);
    r.field("shootButton", &FPSInputController::shootButton);
    r.field("bulletsImg", &FPSInputController::bulletsImg);
    r.field("canNotAim", &FPSInputController::canNotAim);
    r.field("RifleScope", &FPSInputController::RifleScope);
    r.field("ZoomBtn", &FPSInputController::ZoomBtn);
    r.field("aud", &FPSInputController::aud);
    r.method("UpdateSliderValue", &FPSInputController::UpdateSliderValue);
    r.method("DoNotZoom", &FPSInputController::DoNotZoom);
    r.method("RifleZoom", &FPSInputController::RifleZoom);
    r.method("UpdateZoom", &FPSInputController::UpdateZoom);
    r.method("HideAim", &FPSInputController::HideAim);
    r.method("BulletAnimationCompleted", &FPSInputController::BulletAnimationCompleted);
    r.method("ReloadGun", &FPSInputController::ReloadGun);
    r.method("ShootBullet", &FPSInputController::ShootBullet);
    r.method("StartTweenHook", &FPSInputController::StartTweenHook);
    r.method("OnC", &FPSInputController::OnC);
}

void FPSInputController::Awake() {}
void FPSInputController::Start() {}
void FPSInputController::Update() {}
void FPSInputController::UpdateSliderValue() {}
void FPSInputController::DoNotZoom() {}
void FPSInputController::RifleZoom() {}
void FPSInputController::UpdateZoom() {}
void FPSInputController::HideAim() {}
void FPSInputController::BulletAnimationCompleted() {}
void FPSInputController::ReloadGun() {}
void FPSInputController::ShootBullet() {}
void FPSInputController::StartTweenHook() {}
void FPSInputController::OnC() {}
void FPSInputController::ShowRoundIcons() {}
void FPSInputController::Fire() {}
void FPSInputController::SetZoomLabel(const std::string&) {}
void FPSInputController::ShowRifleScope(bool) {}
Routine FPSInputController::FireGate() { co_return; }
Routine FPSInputController::ReloadWait() { co_return; }

}  // namespace deadeye
