// The bomb vest: its wearer must die by his vest going off, and only once he is the last
// enemy standing (an earlier blast or any other kill of him loses the mission). So the bot
// never aims at the wearer himself and strikes the vest once every other enemy is down, as
// long as no captive stands where the blast would kill her.
#pragma once

#include "app/bot/BotTactic.h"

namespace deadeye {

class BarrelExplosionScript;

class BlastLook;

class VestTactic : public BotTactic {
public:
    explicit VestTactic(BlastLook& blasts) : blasts_(blasts) {}
    Collider* PreferredPart(const Vector3& eye, const Vector3& forward) override;
    bool MayShoot(const EnemyHealthManager& character) override;

private:
    static BarrelExplosionScript* VestOf(const EnemyHealthManager& character);
    // True when the vest's blast would take someone the mission needs alive: a civilian, a
    // helper, or our own men's jeep.
    bool HarmsFriends(const BarrelExplosionScript& vest);
    BlastLook& blasts_;
};

}  // namespace deadeye
