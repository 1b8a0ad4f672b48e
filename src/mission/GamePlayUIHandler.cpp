// The gameplay screen controller.
#include "mission/GamePlayUIHandler.h"

#include <string>

#include "data/DataManager.h"
#include "data/SniperConstants.h"
#include "data/WalletBalance.h"
#include "menus/SoundManager.h"
#include "mission/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsLog.h"
#include "services/KelvaneAdsHelperClass.h"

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
    r.method("ShowLevelCompelteAfterDelay", &GamePlayUIHandler::ShowLevelCompelteAfterDelay);
    r.method("Showdoublerewardpanel", &GamePlayUIHandler::Showdoublerewardpanel);
    r.method("doublereward", &GamePlayUIHandler::doublereward).method("StartGame", &GamePlayUIHandler::StartGame);
    r.method("HeadShotHandler", &GamePlayUIHandler::HeadShotHandler);
    r.method("ShowUpgradePanel", &GamePlayUIHandler::ShowUpgradePanel);
    r.method("NextLevel", &GamePlayUIHandler::NextLevel).method("Restart", &GamePlayUIHandler::Restart);
    r.method("GoToMainMenu", &GamePlayUIHandler::GoToMainMenu);
}
DEADEYE_REGISTER(GamePlayUIHandler)

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void StopIfPlaying(const Ref<AudioSource>& source) {
    if (source && source->isPlaying()) source->Stop();
}

// The mission being played, as the mission controller reads it; without one, the index the
// mission selection left.
int CurrentMissionIndex() {
    if (GameManager* game = GameManager::Instance()) return game->GetCurrentSelectedLevelNo();
    return GameManager::levelNoToStartForTesting;
}

// The mission to play next, written where the mission controller and the menus read it.
void SelectMission(int index) {
    GameManager::levelNoToStartForTesting = index;
    if (DataManager* data = DataManager::Instance()) data->currentLevelSelected = index;
}

// The mission after the one played: the last one wraps round to the first, and none lies past
// the last mission the controller can open.
int MissionAfter(int played) {
    const int next = played == 28 ? 0 : played + 1;
    GameManager* game = GameManager::Instance();
    return game ? game->CapMissionIndex(next) : next;
}

// The balance after the pay, to be written with the other balances; the label shows the pay.
std::pair<std::string, PreferenceValue> Pay(const std::string& key, int amount, const Ref<Text>& label) {
    if (label) label->text = std::to_string(amount);
    return {key, WalletBalance::Add(key, PlayerPrefs::GetInt(key), amount)};
}

}  // namespace

void GamePlayUIHandler::Awake() {
    isLevelfail = false;
    isLevelComplete = false;
}

void GamePlayUIHandler::Start() {
    revivedOnce = false;
    rewardGiven = false;
    ShowGameObjective();
}

void GamePlayUIHandler::OnDisable() { CancelInvoke(); }

void GamePlayUIHandler::ShowGameObjective() { SetShown(objective, true); }

void GamePlayUIHandler::StartGame() { SetShown(gpPanel, true); }

void GamePlayUIHandler::HideGamePlayUI() { SetShown(gpPanel, false); }

void GamePlayUIHandler::ShowHerofail() { SetShown(gpPanel, false); }

void GamePlayUIHandler::ShowHero() { SetShown(smokebackground, true); }

void GamePlayUIHandler::HeadShotHandler() { StartRoutine(ShowHeadShotBanner()); }

Routine GamePlayUIHandler::ShowHeadShotBanner() {
    SetShown(HeadShot, true);
    co_await WaitForSeconds{2};
    if (!HeadShot) co_return;
    HeadShot->SetActive(false);
    if (auto* image = HeadShot->GetComponent<Image>()) image->color = Color{1, 1, 1, 1};
}

void GamePlayUIHandler::showvideopause(GameObject* panel) { StartRoutine(ShowPanelAfterAd(panel)); }

Routine GamePlayUIHandler::ShowPanelAfterAd(Ref<GameObject> panel) {
    KelvaneAdsHelperClass::ShowVideoAd(false);
    // Real time, so the panel comes while the game is frozen.
    co_await WaitForSecondsRealtime{1};
    SetShown(panel, true);
}

void GamePlayUIHandler::LevelComplete(int) {
    if (isLevelfail) return;
    isLevelComplete = true;
    SetShown(gpPanel, false);
    if (SoundManager* sound = SoundManager::Instance()) StopIfPlaying(sound->heartBeat);
    Invoke("OfferReward", 1.5f, [this] {
        if (KelvaneAdsHelperClass::IsRewardedAvailable()) Showdoublerewardpanel();
        else ShowLevelCompelteAfterDelay();
    });
}

void GamePlayUIHandler::LevelFail() {
    SoundManager* sound = SoundManager::Instance();
    const bool failPanelShowing = levelFail && levelFail->activeInHierarchy();
    if (sound && !failPanelShowing) sound->PlayMusic(sound->LevelFailBgs.get());
    showvideopause(levelFail.get());
    Invoke("ShowHerofail", 1, [this] { ShowHerofail(); });
    if (sound) {
        if (sound->ambientSource) sound->ambientSource->Stop();
        if (sound->heartBeat) sound->heartBeat->Stop();
    }
}

void GamePlayUIHandler::Showdoublerewardpanel() { SetShown(doublerewardpanel, true); }

void GamePlayUIHandler::ShowcompleterewardedVideo() {
    SetShown(doublerewardpanel, false);
    KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType::DoubleReward);
}

void GamePlayUIHandler::doublereward() {
    SetShown(doublerewardpanel, false);
    rewardGiven = true;
    ShowLevelCompelteAfterDelay();
}

void GamePlayUIHandler::ShowLevelCompelteAfterDelay() {
    const int n = CurrentMissionIndex();
    const int factor = rewardGiven ? 2 : 1;
    Time::timeScale = 1;
    // Both balances in one write: never cash paid and coins not.
    PlayerPrefs::SetAll({Pay(SniperConstants::cash, (300 + 50 * n) * factor, cash),
                         Pay(SniperConstants::coins, (10 + 10 * n) * factor, coin)});
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->PlayMusic(sound->LevelCompleteBgs.get());
    if (rewardGiven) SetShown(levelComplete, true);
    else showvideopause(levelComplete.get());
    Invoke("ShowHero", 0.2f, [this] { ShowHero(); });
    AnalyticsLog::Instance()->LogEvent("Level_" + std::to_string(n + 1) + "_Completed");
    if (sound && sound->ambientSource) sound->ambientSource->Stop();
}

void GamePlayUIHandler::CloseRewardedVideoPanel() {
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
    Time::timeScale = 1;
}

void GamePlayUIHandler::NextLevel() {
    const int played = GameManager::levelNoToStartForTesting;
    SelectMission(MissionAfter(played));
    revivedOnce = false;
    isNext = true;
    if (played == 2 || played == 8) {
        // The rifle-purchase tutorials: the first time, the menu's purchase comes first.
        const std::string key = played == 2 ? "GunPurchase" : "SecondGunPurchase";
        const bool purchaseSeen = PlayerPrefs::GetInt(key) == 1;
        if (!purchaseSeen) PlayerPrefs::SetInt(key, 1);
        SceneManager::LoadScene(purchaseSeen ? "GamePlay" : "MainMenu");
    } else if (played <= 1 || played % 2 == 0) {
        SceneManager::LoadScene("GamePlay");
    } else {
        ShowUpgradePanel(played);
    }
}

void GamePlayUIHandler::ShowUpgradePanel(int level) {
    struct Offer {
        Ref<GameObject> GamePlayUIHandler::*panel;
        const char* preference;
    };
    Offer offer{};
    switch (level) {
    case 3: case 11: offer = {&GamePlayUIHandler::ZoomUpgradePanel, "SetzoomPanel"}; break;
    case 5: case 13: offer = {&GamePlayUIHandler::rangeUpgradePanel, "SetrangePanel"}; break;
    case 7: offer = {&GamePlayUIHandler::recoilUpgradepanel, "SetrecoilPanel"}; break;
    case 9: offer = {&GamePlayUIHandler::magazineUpgradePanel, "SetmagazinePanel"}; break;
    default: SceneManager::LoadScene("GamePlay"); return;
    }
    SetShown(this->*offer.panel, true);
    PlayerPrefs::SetInt(offer.preference, 1);
}

void GamePlayUIHandler::Restart() { SceneManager::LoadScene("GamePlay"); }

void GamePlayUIHandler::GoToMainMenu() { SceneManager::LoadScene("MainMenu"); }

}  // namespace deadeye
