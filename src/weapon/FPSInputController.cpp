// Touch input of the sniper: aim, zoom slider, trigger with its fire gate, round icons, reload.
#include "weapon/FPSInputController.h"

#include "data/DataManager.h"
#include "data/GameStaticDataContainer.h"
#include "data/LevelsData.h"
#include "data/SniperConstants.h"
#include "menus/BackgroundSound.h"
#include "mission/GameManager.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/RenderSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "weapon/BulletScript.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/PlayContext.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
// The touch controls' names, made once rather than every frame.
const std::string kSwipeX = "Mouse X";
const std::string kSwipeY = "Mouse Y";
const std::string kFireButton = "Fire1";
}  // namespace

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

// Replaces whatever was loaded into these two reflected fields; a missing component leaves its
// reference empty, which the methods below check for.
void FPSInputController::Awake() {
    FPSmotor = Ref<FPSController>(GetComponent<FPSController>());
    gunHanddle = Ref<GunHanddle>(GetComponent<GunHanddle>());
}

void FPSInputController::Start() {
    // The mission record decides the mode it is played in and the failure reason shown.
    DataManager* data = DataManager::Instance();
    if (data && data->allStaticData) {
        const auto& missions = data->allStaticData->levelData;
        const int index = data->currentLevelSelected;
        // An index out of range or an empty record leaves the mode and the failure text as they
        // were.
        if (index >= 0 && index < static_cast<int>(missions.size()) && missions[index]) {
            data->selectedMode = missions[index]->modeNo;
            SniperConstants::failedText = missions[index]->_Reason;
        }
    }
    Application::targetFrameRate = 60;
    // The same label UpdateSliderValue sets for a slider at 0.
    SetZoomLabel("0X");
    if (PlayContext::SelectedMode() == 1) {
        if (auto* character = GetComponent<CharacterController>()) character->set_height(3.f);
        SetShown(ZoomBtn, true);
    }
}

void FPSInputController::Update() {
    // Fire hides the icons with the last round and sets this flag, so they stay hidden until
    // ReloadWait clears it.
    if (!isFiringBullet) ShowRoundIcons();

    GameManager* game = GameManager::Instance();
    // The icons above are refreshed even before the game starts or while the touch rig is hidden;
    // aiming and firing are not.
    if (!game || !game->gameStarted || !touchRig || !touchRig->activeInHierarchy()) return;

    // A time scale of exactly 0.05 already counts as paused, and no swipe is passed on.
    if (Time::timeScale > 0.05f && !canNotAim) {
        const Vector2 swipe{TouchControls::GetAxis(kSwipeX), TouchControls::GetAxis(kSwipeY)};
        // A swipe of zero is handed over too, so the motor holds this frame's delta and not an
        // older one.
        if (FPSmotor) FPSmotor->Aim(swipe);
        if ((swipe.x != 0.f || swipe.y != 0.f) && PlayContext::MissionIndex() == 1 &&
            PlayerPrefs::GetInt("aimtutorial", 0) == 0) {
            if (auto* objectives = GamePlayObjectiveHandler::Instance()) objectives->StartRoutine(objectives->HideTutorial());
        }
    }

    const int mode = PlayContext::SelectedMode();
    // The shot goes off when the button is released, not when it is pressed.
    if (TouchControls::GetButtonUp(kFireButton)) {
        // Mode 0 waits for the fire gate and for the end of a reload that follows the last round;
        // the other modes go straight to Fire, which still makes its own checks.
        if (mode != 0) {
            Fire();
        } else {
            if (auto* music = FindObjectOfType<BackgroundSound>()) music->ChangeDramaticMusic();
            if (!isFiringBullet && _isReadyToFire) Fire();
        }
    }

    // Set again each frame, so a fire button hidden or a slider shown elsewhere is put back;
    // AtRest tests for the same state.
    if (mode != 0) {
        for (const auto& button : shootButton) SetShown(button, true);
        if (slider) slider->gameObject()->SetActive(false);
    }
}

// No handler or no gun counts as an empty magazine, which hides the icons.
int FPSInputController::RoundsInMagazine() const {
    const Gun* gun = gunHanddle ? gunHanddle->CurrentGun.get() : nullptr;
    return gun != nullptr ? gun->AmmoIn : 0;
}

void FPSInputController::ShowRoundIcons() {
    const int rounds = RoundsInMagazine();
    // With 3 rounds and 5 icons, icons 0 to 2 show and 3 and 4 are hidden; rounds beyond the
    // number of icons have nothing to show them.
    for (std::size_t i = 0; i < bulletsImg.size(); ++i) SetShown(bulletsImg[i], static_cast<int>(i) < rounds);
}

// Follows the steps of Update and compares where Update would write, so a step added there needs
// its test here. Empty references are skipped because there is nothing to change on them.
bool FPSInputController::AtRest() const {
    if (!isFiringBullet) {
        const int rounds = RoundsInMagazine();
        for (std::size_t i = 0; i < bulletsImg.size(); ++i)
            if (bulletsImg[i] && bulletsImg[i]->activeSelf() != (static_cast<int>(i) < rounds)) return false;
    }
    const GameManager* game = GameManager::Instance();
    // Update returns on the same condition, so past this point it would change nothing.
    if (!game || !game->gameStarted || !touchRig || !touchRig->activeInHierarchy()) return true;
    // Without a swipe the motor is handed none, which leaves it as it is only when it has none.
    if (Time::timeScale > 0.05f && !canNotAim && FPSmotor && FPSmotor->mouseDirection != Vector2{0.f}) return false;
    if (PlayContext::SelectedMode() == 0) return true;
    for (const auto& button : shootButton)
        if (button && !button->activeSelf()) return false;
    return !slider || !slider->gameObject()->activeSelf();
}

bool FPSInputController::FireAllowed() {
    // A second kill shot would restart the bullet camera and race the first one's time scale.
    if (BulletScript::KillShotInProgress()) return false;
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    // Without a HUD or its panel firing is allowed; with a panel, only while it is visible in the
    // hierarchy.
    return !hud || !hud->gpPanel || hud->gpPanel->activeInHierarchy();
}

void FPSInputController::Fire() {
    if (!gunHanddle || !FireAllowed()) return;
    gunHanddle->Shoot();
    StartRoutine(FireGate());
    Gun* gun = gunHanddle->CurrentGun.get();
    // Looked at after Shoot has been called. At 0 or less the flag locks the zoom slider, the
    // trigger of mode 0 and the icon refresh until ReloadWait clears it.
    if (gun && gun->AmmoIn <= 0) {
        isFiringBullet = true;
        for (const auto& icon : bulletsImg) SetShown(icon, false);
    }
}

Routine FPSInputController::FireGate() {
    _isReadyToFire = false;
    // Real time, so the gate holds its length whatever the time scale does meanwhile.
    Gun* gun = gunHanddle ? gunHanddle->CurrentGun.get() : nullptr;
    // FireRate is used as a wait in seconds, so a larger value means slower fire; without a gun
    // the wait is 0.
    const float gate = PlayContext::SelectedMode() == 3 ? 0.05f : (gun ? gun->FireRate : 0.f);
    co_await WaitForSecondsRealtime{gate};
    _isReadyToFire = true;
}

void FPSInputController::UpdateSliderValue() {
    // From the last round to the end of the reload the slider is ignored, so moving it cannot
    // bring the scope up midway.
    if (isFiringBullet || isReloading || !slider || !gunHanddle) return;
    const float v = slider->value();
    if (v > 0.f) {
        gunHanddle->Zoom(true);
        // Has to be tested before the image is shown below. In mode 0, moving the slider with the
        // image already up therefore does not ask FPSController for another auto-aim snap.
        if (!img || !img->gameObject()->activeInHierarchy()) isScopeEnable = true;
        RenderSettings::fog = false;
        if (PlayContext::SelectedMode() == 0) SetShown(img, true);
        SetShown(normal, false);
        gunHanddle->ZoomAdjust(v);
        // A value of 15 reads 1X, 15.5 reads 2X and 50 reads 3X; above 50 the label stays as it
        // was.
        if (v <= 15.f) SetZoomLabel("1X");
        else if (v <= 25.f) SetZoomLabel("2X");
        else if (v <= 50.f) SetZoomLabel("3X");
    } else {
        RenderSettings::fog = true;
        isScopeEnable = false;
        gunHanddle->Zoom(false);
        gunHanddle->ZoomAdjust(v);
        SetShown(img, false);
        SetShown(normal, true);
        SetZoomLabel("0X");
    }
}

void FPSInputController::DoNotZoom() {
    if (slider) slider->set_value(0.f);
    // The direct call applies the zoomed-out state without relying on the slider to report a
    // change, for instance when it stood at 0 already.
    UpdateSliderValue();
}

void FPSInputController::RifleZoom() {
    GameObject* scope = SelectedRifleScope();
    if (!scope) return;
    scope->SetActive(!scope->activeSelf());
    // The slider follows the scope: 20 when it has just been shown, which lies in the 2X band of
    // UpdateSliderValue, and 0 when hidden.
    if (slider) slider->set_value(scope->activeSelf() ? 20.f : 0.f);
}

// Applies the slider's value like UpdateSliderValue, but is held back by a completed mission and
// not by firing or reloading. It leaves the fog and the zoom label alone.
void FPSInputController::UpdateZoom() {
    GameManager* game = GameManager::Instance();
    if ((game && game->isCompleted) || !slider || !gunHanddle) return;
    const float v = slider->value();
    if (v > 0.f) {
        gunHanddle->Zoom(true);
        gunHanddle->ZoomAdjust(v);
        if (PlayContext::SelectedMode() != 0) SetShown(SelectedRifleScope(), true);
        else SetShown(img, true);
        SetShown(normal, false);
    } else {
        gunHanddle->Zoom(false);
        // With the slider at 0 this is its whole range, so a maximum of 60 passes 60; the 1 stands
        // in when the range itself is 0.
        const float rest = slider->maxValue() - v;
        gunHanddle->ZoomAdjust(rest > 0.f ? rest : 1.f);
        isScopeEnable = false;
        SetShown(img, false);
        SetShown(normal, true);
    }
}

void FPSInputController::HideAim() {
    isScopeEnable = false;
    SetShown(img, false);
    // Zooming out shows this object, but here it is hidden along with the scope; after a reload
    // UpdateZoom brings one of them back.
    SetShown(normal, false);
    SetShown(SelectedRifleScope(), false);
}

void FPSInputController::BulletAnimationCompleted() {
    // Repeats while a reload runs are expected (an empty rifle asks every frame).
    if (isReloading || !gunHanddle) return;
    GameManager* game = GameManager::Instance();
    // A completed mission gets a fixed zoom of 15 and no reload, so isReloading stays unset.
    if (game && game->isCompleted) {
        gunHanddle->ZoomAdjust(15.f);
        return;
    }
    gunHanddle->Zoom(false);
    // Set before the reload starts, so repeated calls are turned away until ReloadWait clears it.
    isReloading = true;
    ReloadGun();
}

// Starts the reload, hides the aim and leaves the rest to ReloadWait; isReloading is set by
// BulletAnimationCompleted and not here.
void FPSInputController::ReloadGun() {
    if (gunHanddle) gunHanddle->Reload();
    HideAim();
    StartRoutine(ReloadWait());
}

Routine FPSInputController::ReloadWait() {
    co_await WaitForSeconds{2.2f};  // game time: a pause holds the reload
    // From here Update shows the round icons again and mode 0 can fire.
    isFiringBullet = false;
    isReloading = false;
    // The zoom goes to wherever the slider stands now, including moves that were ignored during
    // the reload.
    UpdateZoom();
}

void FPSInputController::ShootBullet() {
    if (isReloading && gunHanddle) gunHanddle->Shoot();
}

void FPSInputController::StartTweenHook() {
    Log::Write("Start");
    // A sound that is already playing is left to run on and not restarted.
    if (aud && !aud->isPlaying()) aud->Play();
}

void FPSInputController::OnC() {
    Log::Write("Stop");
    if (aud) aud->Stop();
}

void FPSInputController::SetZoomLabel(const std::string& text) {
    if (x2X) x2X->text = text;
}

// The selected rifle's number is the index into RifleScope, and without a DataManager it is 0. A
// number outside the list gives null, on which RifleZoom does nothing.
GameObject* FPSInputController::SelectedRifleScope() const {
    DataManager* data = DataManager::Instance();
    const int rifle = data ? data->SelectedRifel() : 0;
    if (rifle < 0 || rifle >= static_cast<int>(RifleScope.size())) return nullptr;
    return RifleScope[rifle].get();
}

}  // namespace deadeye
