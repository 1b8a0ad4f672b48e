// The random-enemy mission.
#include "enemies/RandomEnemyMission.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void RandomEnemyMission::Reflect(Reflector<RandomEnemyMission>& r) {
    r.base<Behaviour>();
    r.field("EnemiesFiring", &RandomEnemyMission::EnemiesFiring).field("EnemiesRunning", &RandomEnemyMission::EnemiesRunning);
    r.field("WayPointsOfRunningEnemies", &RandomEnemyMission::WayPointsOfRunningEnemies);
    r.field("WayPointsOfFiringEnemies", &RandomEnemyMission::WayPointsOfFiringEnemies);
    r.field("RunningPosition", &RandomEnemyMission::RunningPosition).field("firingpos", &RandomEnemyMission::firingpos);
}
DEADEYE_REGISTER(RandomEnemyMission)

void RandomEnemyMission::GenerateRunningEnemy(int, bool) {}
void RandomEnemyMission::GenerateFiringEnemy(int) {}

}  // namespace deadeye
