// The tactics every bot carries, in the order it asks them.
#pragma once

#include <memory>
#include <vector>

#include "app/bot/BotTactic.h"

namespace deadeye {

std::vector<std::unique_ptr<BotTactic>> MakeBotTactics();

}  // namespace deadeye
