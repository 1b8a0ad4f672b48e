// The alert relay: finds the rifle (waiting for it when it is not in hand yet) and turns its
// shots into alerts.
#include "enemies/AIAlertSystem.h"

#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"
#include "weapon/Gun.h"

namespace deadeye {

namespace {
constexpr float kRetrySeconds = 0.015f;  // game time between two looks for the rifle
}

void AIAlertSystem::Reflect(Reflector<AIAlertSystem>& r) {
    r.base<Behaviour>();
    r.field("gun", &AIAlertSystem::gun).field("bulletFiired", &AIAlertSystem::bulletFiired);
    r.field("canNotAddEvent", &AIAlertSystem::canNotAddEvent);
    r.method("AddGun", &AIAlertSystem::AddGun).method("OnBulletFired", &AIAlertSystem::OnBulletFired);
}
DEADEYE_REGISTER(AIAlertSystem)

void AIAlertSystem::Start() {
    if (canNotAddEvent) return;
    if (!Listen()) Invoke("AddGun", kRetrySeconds, [this] { AddGun(); });
}

void AIAlertSystem::AddGun() {
    if (canNotAddEvent || listener_ != 0) return;
    if (!Listen()) Invoke("AddGun", kRetrySeconds, [this] { AddGun(); });
}

bool AIAlertSystem::Listen() {
    Gun* found = FindObjectOfType<Gun>();
    if (found == nullptr) return false;
    gun = Ref<Gun>(found);
    listener_ = found->OnBulletFired.AddListener(this, &AIAlertSystem::OnBulletFired);
    return true;
}

// The rifle outlives no soldier's listener: a disabled or destroyed relay is not called again.
void AIAlertSystem::OnDisable() {
    CancelInvoke("AddGun");
    if (gun && listener_ != 0) gun->OnBulletFired.RemoveListener(listener_);
    listener_ = 0;
}

void AIAlertSystem::OnBulletFired() { bulletFiired.Invoke(); }

}  // namespace deadeye
