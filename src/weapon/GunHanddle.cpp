// The rifle holder: chooses the rifle in hand and forwards the input's requests to it.
#include "weapon/GunHanddle.h"

#include "data/DataManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/PlayContext.h"

namespace deadeye {

// Keeps one rifle as CurrentGun and passes the input's zoom, reload and shoot requests to it,
// ignoring them while none is in hand. Start reads the saved choices and gives both sets of rifles
// the shared camera. One of the two level-start methods must then put a rifle in hand, and they
// rely on the indices Start has read.
DEADEYE_REGISTER(GunHanddle)

void GunHanddle::Reflect(Reflector<GunHanddle>& r) {
    r.base<Behaviour>();
    r.field("FPScamera", &GunHanddle::FPScamera);
    r.field("Guns", &GunHanddle::Guns);
    r.field("Rifels", &GunHanddle::Rifels);
    r.field("GunIndex", &GunHanddle::GunIndex);
    r.field("RifelIndex", &GunHanddle::RifelIndex);
    r.method("SwithGunOnLevelStart", &GunHanddle::SwithGunOnLevelStart);
    r.method("SwithRifelOnLevelStart", &GunHanddle::SwithRifelOnLevelStart);
    r.method("HideGun", &GunHanddle::HideGun);
    r.method("ShowGun", &GunHanddle::ShowGun);
    // The cast picks the overload that takes an index, as SwitchGun also exists without one.
    r.method("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun));
}

void GunHanddle::Start() {
    if (DataManager* data = DataManager::Instance()) {
        GunIndex = data->LastSelectedGun();
        RifelIndex = data->SelectedRifel();
        // Mode 3 uses the third rifle of the first set, whatever was last selected.
        if (PlayContext::SelectedMode() == 3) GunIndex = 2;
    }
    // Fills the set from the children only if none was assigned; inactive rifles count too.
    if (Guns.empty())
        for (Gun* gun : GetComponentsInChildren<Gun>(true)) Guns.emplace_back(gun);
    if (!FPScamera) return;
    for (auto* set : {&Guns, &Rifels}) {
        for (const Ref<Gun>& gun : *set) {
            if (!gun) continue;
            gun->NormalCamera = FPScamera;
            // Reads the camera's field of view as the unzoomed one, so this must happen before a
            // zoom changes it.
            gun->fovTemp = FPScamera->fieldOfView;
        }
    }
}

void GunHanddle::SwithGunOnLevelStart() { TakeInHand(GunAt(Guns, GunIndex)); }

void GunHanddle::SwithRifelOnLevelStart() { TakeInHand(GunAt(Rifels, RifelIndex)); }

void GunHanddle::TakeInHand(Gun* gun) {
    if (!gun) return;
    // Switches the object on directly, so unlike Gun::SetActive it leaves the zoom and the Active
    // flag alone.
    gun->gameObject()->SetActive(true);
    CurrentGun = Ref<Gun>(gun);
    if (auto* view = GetComponent<FPSController>()) view->GunView = gun->gunCamera;
}

Gun* GunHanddle::RifleInHand() const {
    if (CurrentGun) return CurrentGun.get();
    const DataManager* data = DataManager::Instance();
    return GunAt(Rifels, data ? data->SelectedRifel() : 0);
}

void GunHanddle::ShowWalk(bool walking) const {
    if (Gun* rifle = RifleInHand())
        if (auto* animator = rifle->GetComponent<Animator>()) animator->SetBool("Walk", walking);
}

Gun* GunHanddle::GunAt(const std::vector<Ref<Gun>>& set, int index) {
    // An index outside the set, such as a saved 5 with three rifles, gives null, which the callers
    // test for.
    return index >= 0 && index < static_cast<int>(set.size()) ? set[index].get() : nullptr;
}

void GunHanddle::Zoom(bool zoom) {
    if (CurrentGun) CurrentGun->Zoom(zoom);
}

void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}

void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::ZoomAdjust(float delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}

void GunHanddle::OffsetAdjust(Vector2 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::SwitchGun(int index) {
    if (FPScamera && FPScamera->enabled())
        for (const Ref<Gun>& gun : Guns)
            if (gun) gun->SetActive(false);
    Gun* chosen = GunAt(Guns, index);
    if (!chosen) return;
    // Stored only after the rifle was found, so a bad index does not replace the last valid one.
    GunIndex = index;
    CurrentGun = Ref<Gun>(chosen);
    chosen->SetActive(true);
}

void GunHanddle::SwitchGun() {
    const int next = GunIndex + 1;
    // Wraps at the end: with three rifles, index 2 leads to 3, which becomes 0.
    SwitchGun(next < static_cast<int>(Guns.size()) ? next : 0);
}

void GunHanddle::HideGun() {
    // Goes by GunIndex in the first set, not by CurrentGun, so a rifle of the second set stays as
    // it is.
    if (Gun* gun = GunAt(Guns, GunIndex)) gun->gameObject()->SetActive(false);
}

void GunHanddle::ShowGun() {
    if (Gun* gun = GunAt(Guns, GunIndex)) gun->gameObject()->SetActive(true);
}

}  // namespace deadeye
