// The list of the bot's mission tactics; a new tactic joins here.
#include "app/bot/BotTactics.h"

namespace deadeye {

std::vector<std::unique_ptr<BotTactic>> MakeBotTactics() {
    std::vector<std::unique_ptr<BotTactic>> tactics;
    return tactics;
}

}  // namespace deadeye
