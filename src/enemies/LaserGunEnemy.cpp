// The laser gunner.
#include "enemies/LaserGunEnemy.h"

#include "platform/reflect/Reflector.h"
#include "weapon/PlayerHealthManager.h"
#include "weapon/SetShown.h"

namespace deadeye {

void LaserGunEnemy::Reflect(Reflector<LaserGunEnemy>& r) {
    r.base<Behaviour>();
    r.field("ShootTime", &LaserGunEnemy::ShootTime).field("Laser", &LaserGunEnemy::Laser);
    r.method("StartFiring", &LaserGunEnemy::StartFiring);
}
DEADEYE_REGISTER(LaserGunEnemy)

namespace {
constexpr float kGrazeDamage = 10;
constexpr float kLethalDamage = 500;

void HurtPlayer(float damage) {
    if (PlayerHealthManager* player = PlayerHealthManager::Current()) player->TakeDamage(damage);
}
}  // namespace

void LaserGunEnemy::StartFiring() {
    SetShown(Laser, true);
    StartRoutine(FireAtPlayer());
}

// Ends with the component: the gunner's death removes it, and the shot with it.
Routine LaserGunEnemy::FireAtPlayer() {
    co_await WaitForSeconds{ShootTime};
    HurtPlayer(kGrazeDamage);
    co_await WaitForSeconds{1};
    HurtPlayer(kLethalDamage);
}

}  // namespace deadeye
