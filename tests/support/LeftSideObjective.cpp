// Pressing the left-side objective's start, as its button does.
#include "support/LeftSideObjective.h"

#include "mission/GamePlayObjectiveHandler.h"

namespace deadeye::test {

bool StartFromLeftSideObjective() {
    GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance();
    if (!objective || !objective->leftSidePanel || !objective->leftSidePanel->activeSelf()) return false;
    objective->StartGame();
    return true;
}

}  // namespace deadeye::test
