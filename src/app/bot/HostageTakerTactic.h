// A hostage taker is shot before the guards: every moment he lives brings a captive's death
// (which fails the mission) closer.
#pragma once

#include "app/bot/BotTactic.h"

namespace deadeye {

class HostageTakerTactic : public BotTactic {
public:
    bool Urgent(const EnemyHealthManager& character) override;
};

}  // namespace deadeye
