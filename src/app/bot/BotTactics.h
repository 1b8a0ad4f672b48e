// The tactics every bot carries, in the order it asks them.
#pragma once

#include <memory>
#include <vector>

#include "app/bot/BotTactic.h"

namespace deadeye {

class BlastLook;

// The tactics that weigh blasts share `blasts`, which must outlive them.
std::vector<std::unique_ptr<BotTactic>> MakeBotTactics(BlastLook& blasts);

}  // namespace deadeye
