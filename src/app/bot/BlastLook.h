// What the blasts of the scene's explosives would reach, worked out at most once a look and
// shared by every tactic that asks: each one is a sphere query over the physics world.
#pragma once

#include <map>

#include "app/bot/BlastReach.h"

namespace deadeye {

class BarrelExplosionScript;

class BlastLook {
public:
    // A frame has passed: the blasts worked out for the last look no longer hold.
    void NewLook() { reaches_.clear(); }
    // The explosive's blast as it would go off now; the same answer for the rest of the look.
    const BlastReach& Of(const BarrelExplosionScript& explosive);

private:
    // A map, so that answers handed out stay put while others are added.
    std::map<const BarrelExplosionScript*, BlastReach> reaches_;
};

}  // namespace deadeye
