// The level-complete panel's score and doubled-coins offer.
#include "mission/LevelCompletePanelHandler.h"

#include <string>

#include "menus/SoundManager.h"
#include "mission/GameManager.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"
#include "services/KelvaneAdsHelperClass.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Turns the kill and head-shot counts held by the game manager into coin figures each time the
// panel is enabled, and writes them to whichever labels are set. OnEnable keeps the total in
// coinEarned, and GiveReward doubles that stored figure later, so the panel has to be enabled
// before the offer can show a real amount. WatchVideosToCoins picks between the reward panel and
// the not-available notice.
void LevelCompletePanelHandler::Reflect(Reflector<LevelCompletePanelHandler>& r) {
    r.base<Behaviour>();
    r.field("missions", &LevelCompletePanelHandler::missions).field("headShot", &LevelCompletePanelHandler::headShot);
    r.field("boyshot", &LevelCompletePanelHandler::boyshot).field("total", &LevelCompletePanelHandler::total);
    r.field("coinEarned", &LevelCompletePanelHandler::coinEarned);
    r.field("rewardedPanel", &LevelCompletePanelHandler::rewardedPanel);
    r.field("rewardeNotAvailable", &LevelCompletePanelHandler::rewardeNotAvailable);
    r.field("doubleCoins", &LevelCompletePanelHandler::doubleCoins).field("coinsText", &LevelCompletePanelHandler::coinsText);
    r.method("WatchVideosToCoins", &LevelCompletePanelHandler::WatchVideosToCoins);
    r.method("GiveReward", &LevelCompletePanelHandler::GiveReward);
    r.method("ClaimReward", &LevelCompletePanelHandler::ClaimReward);
}
DEADEYE_REGISTER(LevelCompletePanelHandler)

namespace {

constexpr int kMissionBonus = 100;
constexpr int kHeadShotBonus = 100;
constexpr int kBodyShotBonus = 50;

void Show(const Ref<Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace

// With 5 enemies and 2 head shots the body shots earn 3 * 50 = 150, and the total is 200 + 150 +
// 100 = 450. headShots must not exceed enemies, or the body-shot bonus turns negative and lowers
// the total.
LevelCompletePanelHandler::Score LevelCompletePanelHandler::ScoreFor(int enemies, int headShots) {
    Score score;
    score.headShots = headShots;
    score.bodyShotBonus = (enemies - headShots) * kBodyShotBonus;
    score.total = headShots * kHeadShotBonus + score.bodyShotBonus + kMissionBonus;
    return score;
}

void LevelCompletePanelHandler::OnEnable() {
    GameManager* game = GameManager::Instance();
    // With no game manager the score is that of an empty mission: the total is the bare mission
    // bonus of 100 and the doubled label reads 200.
    const Score score = game ? ScoreFor(game->totalEnemies, game->totalHeadShotsTaken) : ScoreFor(0, 0);
    Show(missions, kMissionBonus);
    // This label gets the number of head shots, while the body-shot label below gets coins.
    Show(headShot, score.headShots);
    Show(boyshot, score.bodyShotBonus);
    coinEarned = score.total;
    Show(total, score.total);
    Show(coinsText, score.total * 2);
}

void LevelCompletePanelHandler::WatchVideosToCoins() {
    if (KelvaneAdsHelperClass::IsRewardedAvailable()) GiveReward();
    else SetShown(rewardeNotAvailable, true);
}

void LevelCompletePanelHandler::GiveReward() {
    SetShown(rewardedPanel, true);
    Show(doubleCoins, coinEarned * 2);
}

// The doubled coins are a display: the mission has already been paid, and the claim pays
// nothing more.
void LevelCompletePanelHandler::ClaimReward() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace deadeye
