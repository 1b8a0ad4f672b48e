// The gameplay screen controller.
#include "mission/GamePlayUIHandler.h"

#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"

namespace deadeye {

void GamePlayUIHandler::Reflect(Reflector<GamePlayUIHandler>& r) {
    r.base<Behaviour>();
    r.field("level3tutorial", &GamePlayUIHandler::level3tutorial);
    r.field("levelComplete", &GamePlayUIHandler::levelComplete).field("levelFail", &GamePlayUIHandler::levelFail);
    r.field("objective", &GamePlayUIHandler::objective).field("gpPanel", &GamePlayUIHandler::gpPanel);
    r.field("enemypointer", &GamePlayUIHandler::enemypointer);
    r.field("ZoomUpgradePanel", &GamePlayUIHandler::ZoomUpgradePanel);
    r.field("magazineUpgradePanel", &GamePlayUIHandler::magazineUpgradePanel);
    r.field("recoilUpgradepanel", &GamePlayUIHandler::recoilUpgradepanel);
    r.field("rangeUpgradePanel", &GamePlayUIHandler::rangeUpgradePanel);
    r.field("smokebackground", &GamePlayUIHandler::smokebackground);
    r.field("doublerewardpanel", &GamePlayUIHandler::doublerewardpanel);
    r.field("cash", &GamePlayUIHandler::cash).field("coin", &GamePlayUIHandler::coin);
    r.field("TotalEnemyCountText", &GamePlayUIHandler::TotalEnemyCountText);
    r.field("EnemyKilledCountText", &GamePlayUIHandler::EnemyKilledCountText);
    r.field("HeadShot", &GamePlayUIHandler::HeadShot);
    r.method("ShowGameObjective", &GamePlayUIHandler::ShowGameObjective);
    r.method("HideGamePlayUI", &GamePlayUIHandler::HideGamePlayUI);
    r.method("ShowHerofail", &GamePlayUIHandler::ShowHerofail).method("ShowHero", &GamePlayUIHandler::ShowHero);
    r.method("showvideopause", &GamePlayUIHandler::showvideopause);
    r.method("ShowcompleterewardedVideo", &GamePlayUIHandler::ShowcompleterewardedVideo);
    r.method("CloseRewardedVideoPanel", &GamePlayUIHandler::CloseRewardedVideoPanel);
    r.method("NextLevel", &GamePlayUIHandler::NextLevel).method("Restart", &GamePlayUIHandler::Restart);
    r.method("GoToMainMenu", &GamePlayUIHandler::GoToMainMenu);
}
DEADEYE_REGISTER(GamePlayUIHandler)

void GamePlayUIHandler::Awake() {}
void GamePlayUIHandler::Start() {}
void GamePlayUIHandler::OnDisable() {}
void GamePlayUIHandler::ShowGameObjective() {}
void GamePlayUIHandler::StartGame() {}
void GamePlayUIHandler::HideGamePlayUI() {}
void GamePlayUIHandler::ShowHerofail() {}
void GamePlayUIHandler::ShowHero() {}
void GamePlayUIHandler::HeadShotHandler() {}
void GamePlayUIHandler::showvideopause(GameObject*) {}
void GamePlayUIHandler::LevelComplete(int) {}
void GamePlayUIHandler::LevelFail() {}
void GamePlayUIHandler::Showdoublerewardpanel() {}
void GamePlayUIHandler::ShowcompleterewardedVideo() {}
void GamePlayUIHandler::doublereward() {}
void GamePlayUIHandler::ShowLevelCompelteAfterDelay() {}
void GamePlayUIHandler::CloseRewardedVideoPanel() {}
void GamePlayUIHandler::NextLevel() {}
void GamePlayUIHandler::ShowUpgradePanel(int) {}
void GamePlayUIHandler::Restart() {}
void GamePlayUIHandler::GoToMainMenu() {}
Routine GamePlayUIHandler::ShowPanelAfterAd(Ref<GameObject>) { co_return; }
Routine GamePlayUIHandler::ShowHeadShotBanner() { co_return; }

}  // namespace deadeye
