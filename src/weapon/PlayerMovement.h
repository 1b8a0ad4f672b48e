// Carries the player rig along a sequence of paths on missions laid out for it: one leg per
// batch of enemies, the batch switched on as the player sets out and alerted when he arrives.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Gun;
class GunHanddle;
class PathContainer;
class PathMover;

class PlayerMovement : public Behaviour {
public:
    std::vector<Ref<PathContainer>> paths;  // the legs, in order
    Ref<PathMover> Player;                  // the mover on the player rig
    Ref<GunHanddle> Gun;                    // its rifle in hand shows the walk
    // Per leg: the kill count at which its batch is done and the next leg starts; also the end
    // (exclusive) of the range of Enemies switched on when the leg starts.
    std::vector<int> EnemyKilled;
    int index = -1;                         // the current leg
    std::vector<Ref<GameObject>> Enemies;   // the mission's enemies, in batch order
    std::vector<Ref<GameObject>> Arrows;    // per leg, possibly empty: a marker shown when it starts

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The player has reached the end of a leg.
    void OnPathCompleted();

    static void Reflect(Reflector<PlayerMovement>& r);

private:
    Routine Leg();
    void SetWalking(bool walking) const;
};

}  // namespace deadeye
