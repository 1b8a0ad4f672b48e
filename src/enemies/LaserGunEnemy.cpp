#include "enemies/LaserGunEnemy.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void LaserGunEnemy::Reflect(Reflector<LaserGunEnemy>& r) {
    r.base<Behaviour>();
    r.field("ShootTime", &LaserGunEnemy::ShootTime);
    r.field("Laser", &LaserGunEnemy::Laser);
}

DEADEYE_REGISTER(LaserGunEnemy)

}  // namespace deadeye
