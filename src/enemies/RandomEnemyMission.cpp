#include "enemies/RandomEnemyMission.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void RandomEnemyMission::Start() {}

void RandomEnemyMission::GenerateRunningEnemy(int, bool) {}

void RandomEnemyMission::GenerateRunningEnemies() {}

void RandomEnemyMission::GenerateFiringEnemy(int) {}

void RandomEnemyMission::Reflect(Reflector<RandomEnemyMission>& r) {
    r.base<Behaviour>();
    r.field("EnemiesFiring", &RandomEnemyMission::EnemiesFiring);
    r.field("EnemiesRunning", &RandomEnemyMission::EnemiesRunning);
    r.field("WayPointsOfRunningEnemies", &RandomEnemyMission::WayPointsOfRunningEnemies);
    r.field("WayPointsOfFiringEnemies", &RandomEnemyMission::WayPointsOfFiringEnemies);
    r.field("RunningPosition", &RandomEnemyMission::RunningPosition);
    r.field("firingpos", &RandomEnemyMission::firingpos);
    r.method("GenerateRunningEnemies", &RandomEnemyMission::GenerateRunningEnemies);
    r.method("GenerateFiringEnemy", &RandomEnemyMission::GenerateFiringEnemy);
}

DEADEYE_REGISTER(RandomEnemyMission)

}  // namespace deadeye
