// The laser gunner.
#include "enemies/LaserGunEnemy.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void LaserGunEnemy::Reflect(Reflector<LaserGunEnemy>& r) {
    r.base<Behaviour>();
    r.field("ShootTime", &LaserGunEnemy::ShootTime).field("Laser", &LaserGunEnemy::Laser);
    r.method("StartFiring", &LaserGunEnemy::StartFiring);
}
DEADEYE_REGISTER(LaserGunEnemy)

void LaserGunEnemy::StartFiring() {}
Routine LaserGunEnemy::FireAtPlayer() { co_return; }

}  // namespace deadeye
