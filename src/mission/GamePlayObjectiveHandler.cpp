// The objective panels and the aiming hint.
#include "mission/GamePlayObjectiveHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"

namespace deadeye {

void GamePlayObjectiveHandler::Reflect(Reflector<GamePlayObjectiveHandler>& r) {
    r.base<Behaviour>();
    r.field("targetDetail", &GamePlayObjectiveHandler::targetDetail);
    r.field("objectiveDeatail", &GamePlayObjectiveHandler::objectiveDeatail);
    r.field("missionName", &GamePlayObjectiveHandler::missionName).field("aud", &GamePlayObjectiveHandler::aud);
    r.field("startButton", &GamePlayObjectiveHandler::startButton);
    r.field("leftPanelStartButton", &GamePlayObjectiveHandler::leftPanelStartButton);
    r.field("parent", &GamePlayObjectiveHandler::parent).field("leftSidePanel", &GamePlayObjectiveHandler::leftSidePanel);
    r.field("leftTargetDetail", &GamePlayObjectiveHandler::leftTargetDetail);
    r.field("leftObjectiveDeatail", &GamePlayObjectiveHandler::leftObjectiveDeatail);
    r.field("leftMissionName", &GamePlayObjectiveHandler::leftMissionName);
    r.method("StartMission", &GamePlayObjectiveHandler::StartMission);
    r.method("StartGame", &GamePlayObjectiveHandler::StartGame);
}
DEADEYE_REGISTER(GamePlayObjectiveHandler)

void GamePlayObjectiveHandler::Awake() {}
void GamePlayObjectiveHandler::ShowObjective(bool) {}
void GamePlayObjectiveHandler::StartMission() {}
void GamePlayObjectiveHandler::StartGame() {}
Routine GamePlayObjectiveHandler::HideTutorial() { co_return; }
void GamePlayObjectiveHandler::ShowLeftSideData() {}
Routine GamePlayObjectiveHandler::StartText() { co_return; }
Routine GamePlayObjectiveHandler::TextTyping() { co_return; }

}  // namespace deadeye
