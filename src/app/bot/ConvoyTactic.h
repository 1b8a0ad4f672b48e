// The convoy's tactic: the truck goes up only with an explosive whose blast reaches it and not
// the jeep of our own men, so the bot waits until the jeep is clear; the truck itself takes no
// rifle shots.
#pragma once

#include "app/bot/BotTactic.h"

namespace deadeye {

class BlastLook;

class ConvoyTactic : public BotTactic {
public:
    explicit ConvoyTactic(BlastLook& blasts) : blasts_(blasts) {}
    Collider* PreferredPart(const Vector3& eye, const Vector3& forward) override;
    bool MayShoot(const EnemyHealthManager& character) override;

private:
    BlastLook& blasts_;
};

}  // namespace deadeye
