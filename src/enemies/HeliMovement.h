// The helicopter mission's ride: the player walks to the helicopter and boards it, then the
// helicopter flies him from one firing position to the next each time he has killed the
// batch in front of him, switching the next batch on as it sets off.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class GunHanddle;
class PathContainer;
class PathMover;

class HeliMovement : public Behaviour {
public:
    Ref<PathContainer> PlayerPath;          // the walk to the helicopter
    std::vector<Ref<PathContainer>> paths;  // the flight legs, in order
    Ref<PathMover> Player;                  // the mover on the player rig
    Ref<PathMover> Heli;                    // the mover on the helicopter
    Ref<GunHanddle> Gun;                    // its rifle in hand shows the walk
    // One more entry than paths. Entry 0: the first batch's size; entry k: the kill count
    // after which leg k may start, and the end (exclusive) of the batch leg k - 1 switches on.
    std::vector<int> EnemyKilled;
    int index = 0;                          // the next leg to fly
    std::vector<Ref<GameObject>> Enemies;   // the mission's enemies, in batch order

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The player has reached the helicopter.
    void OnPathCompleted();
    // The helicopter has reached the next firing position.
    void OnHeliPathCompleted();

    static void Reflect(Reflector<HeliMovement>& r);

private:
    Routine Walk();
    Routine Fly();
    int Threshold(int entry) const;
};

}  // namespace deadeye
