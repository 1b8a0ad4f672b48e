// What an explosive's blast would reach if it went off now: the colliders in its radius, the
// living characters above them, and the explosive's own collider for the rifle to strike.
#pragma once

#include <string>
#include <vector>

#include "enemies/CivilianType.h"

namespace deadeye {

class BarrelExplosionScript;
class Collider;
class EnemyHealthManager;

class BlastReach {
public:
    explicit BlastReach(const BarrelExplosionScript& explosive);

    // The collider on the explosive's own object, or null when it cannot be shot.
    Collider* part() const { return part_; }
    bool Reaches(const EnemyHealthManager& character) const;
    bool ReachesTag(const std::string& tag) const;
    // Living characters of that kind in the blast, each counted once however many of its
    // colliders lie in it.
    int LivingCharacters(CivilianType kind) const;
    // True when a living civilian or helper, whom the mission needs alive, is in the blast.
    bool TakesFriends() const;

private:
    Collider* part_ = nullptr;
    std::vector<Collider*> caught_;
    std::vector<const EnemyHealthManager*> characters_;  // living ones, once each
};

}  // namespace deadeye
