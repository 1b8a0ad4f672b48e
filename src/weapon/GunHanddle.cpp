// The rifle holder: chooses the rifle in hand and forwards the input's requests to it.
#include "weapon/GunHanddle.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "weapon/Gun.h"

namespace deadeye {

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
    r.method("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun));
}

void GunHanddle::Start() {}
void GunHanddle::SwithGunOnLevelStart() {}
void GunHanddle::SwithRifelOnLevelStart() {}
void GunHanddle::Zoom(bool) {}
void GunHanddle::ZoomToggle() {}
void GunHanddle::Reload() {}
void GunHanddle::ZoomAdjust(float) {}
void GunHanddle::OffsetAdjust(Vector2) {}
void GunHanddle::Shoot() {}
void GunHanddle::SwitchGun(int) {}
void GunHanddle::SwitchGun() {}
void GunHanddle::HideGun() {}
void GunHanddle::ShowGun() {}
void GunHanddle::TakeInHand(Gun*) {}

}  // namespace deadeye
