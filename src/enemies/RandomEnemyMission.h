// The endless stream of running and firing enemies of the random-enemy mission: every dead
// character is replaced by a new one on a slot's path.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T>
class Reflector;
class GameObject;

class RandomEnemyMission : public Behaviour {
public:
    std::vector<Ref<GameObject>> EnemiesFiring;   // templates; only the first is used
    std::vector<Ref<GameObject>> EnemiesRunning;  // templates; only the first is used
    std::vector<Ref<GameObject>> WayPointsOfRunningEnemies;  // path containers, one per slot
    std::vector<Ref<GameObject>> WayPointsOfFiringEnemies;
    std::vector<Ref<GameObject>> RunningPosition;  // spawn points, one per slot
    std::vector<Ref<GameObject>> firingpos;

    // Spawns a running enemy on slot `tag`, or on a random slot when newSpawn is set.
    void GenerateRunningEnemy(int tag, bool newSpawn);
    void GenerateRunningEnemies();
    // Spawns a firing enemy on slot `tag` 2 s (game time) later.
    void GenerateFiringEnemy(int tag);

    void Start() override;

    static void Reflect(Reflector<RandomEnemyMission>& r);
};

}  // namespace deadeye
