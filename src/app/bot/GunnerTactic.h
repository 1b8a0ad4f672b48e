// A laser gunner whose beam is on, or a rocket gunner whose rocket has not left yet, is shot
// before anyone else: each kills the player at a fixed time unless he dies first.
#pragma once

#include "app/bot/BotTactic.h"

namespace deadeye {

class GunnerTactic : public BotTactic {
public:
    bool Urgent(const EnemyHealthManager& character) override;
};

}  // namespace deadeye
