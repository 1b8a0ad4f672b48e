// The list of the bot's mission tactics; a new tactic joins here.
#include "app/bot/BotTactics.h"

#include "app/bot/HeliTactic.h"

namespace deadeye {

std::vector<std::unique_ptr<BotTactic>> MakeBotTactics() {
    std::vector<std::unique_ptr<BotTactic>> tactics;
    tactics.push_back(std::make_unique<HeliTactic>());
    return tactics;
}

}  // namespace deadeye
