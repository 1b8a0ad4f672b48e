// The list of the bot's mission tactics; a new tactic joins here.
#include "app/bot/BotTactics.h"

#include "app/bot/BarrelTactic.h"
#include "app/bot/ConvoyTactic.h"
#include "app/bot/GunnerTactic.h"
#include "app/bot/HeliTactic.h"
#include "app/bot/HostageTakerTactic.h"
#include "app/bot/VestTactic.h"

namespace deadeye {

// Builds a new list that the caller owns, in the order the tactics are to be asked, so moving a
// line changes that order. The tactics handed the same blasts reuse one another's sphere queries
// within a look.
std::vector<std::unique_ptr<BotTactic>> MakeBotTactics(BlastLook& blasts) {
    std::vector<std::unique_ptr<BotTactic>> tactics;
    tactics.push_back(std::make_unique<ConvoyTactic>(blasts));
    tactics.push_back(std::make_unique<BarrelTactic>(blasts));
    tactics.push_back(std::make_unique<HostageTakerTactic>());
    tactics.push_back(std::make_unique<VestTactic>(blasts));
    tactics.push_back(std::make_unique<GunnerTactic>());
    tactics.push_back(std::make_unique<HeliTactic>());
    return tactics;
}

}  // namespace deadeye
