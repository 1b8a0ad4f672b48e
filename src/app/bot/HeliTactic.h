// What the helicopter mission asks of the bot: hold fire while the player walks to the
// helicopter and from the moment a flight to the next firing position is due until he is
// there (the view is not his to aim then), and deal with a fleeing helicopter before anyone
// else, since it kills the player once it gets away.
#pragma once

#include "app/bot/BotTactic.h"

namespace deadeye {

class HeliTactic : public BotTactic {
public:
    bool Urgent(const EnemyHealthManager& character) override;
    bool Hold() override;
};

}  // namespace deadeye
