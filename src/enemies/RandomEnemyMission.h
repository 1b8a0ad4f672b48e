// The random-enemy mission's endless stream of running and firing enemies, one per slot.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class RandomEnemyMission : public Behaviour {
public:
    std::vector<Ref<GameObject>> EnemiesFiring, EnemiesRunning;  // templates; the first of each is used
    std::vector<Ref<GameObject>> WayPointsOfRunningEnemies, WayPointsOfFiringEnemies;  // one path per slot
    std::vector<Ref<GameObject>> RunningPosition, firingpos;  // spawn point of each slot

    void Start() override;

    void GenerateRunningEnemy(int tag, bool newSpawn);
    void GenerateRunningEnemies();
    void GenerateFiringEnemy(int tag);

    static void Reflect(Reflector<RandomEnemyMission>& r);

private:
    Routine SpawnFiringEnemy(int tag);
};

}  // namespace deadeye
