// The gameplay screen controller.
#include "mission/GamePlayUIHandler.h"

#include <string>

#include "data/DataManager.h"
#include "data/SniperConstants.h"
#include "data/WalletBalance.h"
#include "menus/SoundManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/MissionRevival.h"
#include "mission/TimerHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsLog.h"
#include "services/KelvaneAdsHelperClass.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {

// Runs the gameplay screens: the HUD, pausing, the revival and reward offers, the result panels
// and the choice of the next scene. A win passes from LevelComplete, by way of a double-reward
// offer when a rewarded ad is available, to ShowLevelCompelteAfterDelay, which pays and shows the
// result. A loss goes through LevelFail, and failrevival can take it back and resume the same
// mission. Methods work together through flags: rewardGiven doubles the pay, isScopeOpen remembers
// an interrupted heartbeat, and isNext lets one advance trigger one ad. Methods that freeze the
// game leave it to their closing counterparts to set the time scale back to 1.
void GamePlayUIHandler::Reflect(Reflector<GamePlayUIHandler>& r) {
    r.base<Behaviour>();
    r.field("level3tutorial", &GamePlayUIHandler::level3tutorial);
    r.field("levelComplete", &GamePlayUIHandler::levelComplete).field("levelFail", &GamePlayUIHandler::levelFail);
    r.field("pauseMenu", &GamePlayUIHandler::pauseMenu).field("rateUS", &GamePlayUIHandler::rateUS);
    r.field("rewardedVideo", &GamePlayUIHandler::rewardedVideo).field("rewardedDetail", &GamePlayUIHandler::rewardedDetail);
    r.field("WeaponUpgradePanel", &GamePlayUIHandler::WeaponUpgradePanel);
    r.field("objective", &GamePlayUIHandler::objective).field("gpPanel", &GamePlayUIHandler::gpPanel);
    r.field("enemypointer", &GamePlayUIHandler::enemypointer);
    r.field("ZoomUpgradePanel", &GamePlayUIHandler::ZoomUpgradePanel);
    r.field("magazineUpgradePanel", &GamePlayUIHandler::magazineUpgradePanel);
    r.field("recoilUpgradepanel", &GamePlayUIHandler::recoilUpgradepanel);
    r.field("rangeUpgradePanel", &GamePlayUIHandler::rangeUpgradePanel);
    r.field("smokebackground", &GamePlayUIHandler::smokebackground);
    r.field("doublerewardpanel", &GamePlayUIHandler::doublerewardpanel);
    r.field("cash", &GamePlayUIHandler::cash).field("coin", &GamePlayUIHandler::coin);
    r.field("TotalEnemyCount", &GamePlayUIHandler::TotalEnemyCount).field("EnemyKilledCount", &GamePlayUIHandler::EnemyKilledCount);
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
    r.method("GoToMainMenu", &GamePlayUIHandler::GoToMainMenu).method("QuitGame", &GamePlayUIHandler::QuitGame);
    r.method("PauseGame", &GamePlayUIHandler::PauseGame).method("ResumeGame", &GamePlayUIHandler::ResumeGame);
    r.method("WatchVideo", &GamePlayUIHandler::WatchVideo);
    r.method("ShowfailrewardedVideo", &GamePlayUIHandler::ShowfailrewardedVideo);
    r.method("failrevival", &GamePlayUIHandler::failrevival).method("showcpAd", &GamePlayUIHandler::showcpAd);
    r.method("Showrectbanner", &GamePlayUIHandler::Showrectbanner).method("Showbanner", &GamePlayUIHandler::Showbanner);
    r.method("ShowWeaponUpgradePanel", &GamePlayUIHandler::ShowWeaponUpgradePanel);
    r.method("LevelfailWeaponClick", &GamePlayUIHandler::LevelfailWeaponClick);
    r.method("PlaySound", &GamePlayUIHandler::PlaySound).method("RateUS", &GamePlayUIHandler::RateUS);
    r.method("ResumeGamePlayMusic", &GamePlayUIHandler::ResumeGamePlayMusic);
}
DEADEYE_REGISTER(GamePlayUIHandler)

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void StopIfPlaying(const Ref<AudioSource>& source) {
    if (source && source->isPlaying()) source->Stop();
}

// Build index that ResumeGamePlayMusic compares with the active scene.
constexpr int kGamePlaySceneIndex = 2;
constexpr float kRevivalSeconds = 30;  // the timed mission's clock after a revival

// Missions whose revival restores more than the display.
constexpr int kTimedKillCounterLevel = 9;
constexpr int kHealthOnlyRevivalLevel = 4;
constexpr int kMeetingLevel = 5;
constexpr int kBombVestLevel = 6;

void RestorePlayer() {
    if (PlayerHealthManager* health = PlayerHealthManager::ins.get()) health->OnWatchRewardedVideo();
}

// The mission being played, as the mission controller reads it; without one, the index the
// mission selection left.
int CurrentMissionIndex() {
    if (GameManager* game = GameManager::Instance()) return game->GetCurrentSelectedLevelNo();
    return GameManager::levelNoToStartForTesting;
}

// The mission to play next, written where the mission controller and the menus read it.
void SelectMission(int index) {
    // Both places must agree: NextLevel reads the static index, while failrevival and RateUS
    // prefer the data manager's.
    GameManager::levelNoToStartForTesting = index;
    if (DataManager* data = DataManager::Instance()) data->currentLevelSelected = index;
}

// The mission after the one played: the last one wraps round to the first, and none lies past
// the last mission the controller can open.
int MissionAfter(int played) {
    // Mission 27 leads to 28, and 28 back to 0. With the unlock cap set to 20, playing 20 gives
    // 21, which the controller brings back to 20, so that mission is played again.
    const int next = played == 28 ? 0 : played + 1;
    GameManager* game = GameManager::Instance();
    return game ? game->CapMissionIndex(next) : next;
}

// The balance after the pay, to be written with the other balances; the label shows the pay.
std::pair<std::string, PreferenceValue> Pay(const std::string& key, int amount, const Ref<Text>& label) {
    if (label) label->text = std::to_string(amount);
    // Nothing is stored here; the caller must write the returned pair, or the label shows a pay
    // that never reached the balance.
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

// The delayed calls capture this object, so those still pending are dropped when it is disabled; a
// result screen is then not opened, nor a reward paid, after the scene has been left.
void GamePlayUIHandler::OnDisable() { CancelInvoke(); }

void GamePlayUIHandler::ShowGameObjective() { SetShown(objective, true); }

void GamePlayUIHandler::StartGame() { SetShown(gpPanel, true); }

void GamePlayUIHandler::HideGamePlayUI() { SetShown(gpPanel, false); }

// Takes the HUD away and shows nothing itself; LevelFail schedules it while the fail panel arrives
// through its own routine.
void GamePlayUIHandler::ShowHerofail() { SetShown(gpPanel, false); }

void GamePlayUIHandler::ShowHero() { SetShown(smokebackground, true); }

void GamePlayUIHandler::HeadShotHandler() { StartRoutine(ShowHeadShotBanner()); }

Routine GamePlayUIHandler::ShowHeadShotBanner() {
    SetShown(HeadShot, true);
    co_await WaitForSeconds{2};
    // The banner may have gone during the two seconds, so the reference is tested again before
    // use.
    if (!HeadShot) co_return;
    HeadShot->SetActive(false);
    // Back to opaque white, so the next head shot starts from a fully visible image whatever tint
    // or fade this one ended with.
    if (auto* image = HeadShot->GetComponent<Image>()) image->color = Color{1, 1, 1, 1};
}

void GamePlayUIHandler::showvideopause(GameObject* panel) { StartRoutine(ShowPanelAfterAd(panel)); }

// The panel is taken by value as a Ref because the routine outlives the call that started it and
// uses the panel after the wait.
Routine GamePlayUIHandler::ShowPanelAfterAd(Ref<GameObject> panel) {
    KelvaneAdsHelperClass::ShowVideoAd(false);
    // Real time, so the panel comes while the game is frozen.
    co_await WaitForSecondsRealtime{1};
    SetShown(panel, true);
}

void GamePlayUIHandler::SilenceScope() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (sound->ambientSource) sound->ambientSource->Stop();
    // A beating heart is taken as the sign that the scope is open. The flag is set just in that
    // case, and RestoreScopeOrMusic later chooses by it between scope sounds and music.
    if (sound->heartBeat && sound->heartBeat->isPlaying()) {
        sound->heartBeat->Stop();
        isScopeOpen = true;
    }
}

void GamePlayUIHandler::RestoreScopeOrMusic() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (isScopeOpen) {
        if (sound->heartBeat) sound->heartBeat->Play();
        if (sound->ambientSource) sound->ambientSource->Play();
        // Cleared once used, so the next resume without an interrupted heartbeat goes to the music
        // instead.
        isScopeOpen = false;
    } else {
        sound->PlayMusic(sound->gamePlaySoundClip.get());
    }
}

void GamePlayUIHandler::PauseGame() {
    SoundManager* sound = SoundManager::Instance();
    if (sound && sound->gamePlayAudioSource) sound->gamePlayAudioSource->Stop();
    // The index is zero-based and the logged number one-based: mission index 0 is logged as
    // Level_1_Paused.
    AnalyticsLog::Instance()->LogEvent("Level_" + std::to_string(CurrentMissionIndex() + 1) + "_Paused");
    Time::timeScale = 0;
    SilenceScope();
}

void GamePlayUIHandler::ResumeGame() {
    SetShown(pauseMenu, false);
    Time::timeScale = 1;
    SoundManager* sound = SoundManager::Instance();
    if (sound && sound->gamePlayAudioSource) sound->gamePlayAudioSource->Play();
    RestoreScopeOrMusic();
}

void GamePlayUIHandler::ShowRewardedVideoPanel(const std::string& val, std::function<void()> act) {
    SetShown(rewardedVideo, true);
    if (rewardedDetail) rewardedDetail->text = val;
    // One action is held at a time, so a new offer replaces an earlier one that was not taken.
    action = std::move(act);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->gamePlaySoundClip.get());
    // Comes after the music has been started, and records whether the heartbeat was interrupted so
    // that WatchVideo can bring it back.
    SilenceScope();
    Time::timeScale = 0;
}

void GamePlayUIHandler::WatchVideo() {
    // Without an available ad the tap does nothing: the panel stays open, the game stays frozen
    // and the action is kept for another try.
    if (!KelvaneAdsHelperClass::IsRewardedAvailable()) return;
    // An offer pays once: its action is used up when taken.
    if (std::function<void()> taken = std::move(action)) taken();
    SetShown(rewardedVideo, false);
    // Set after the action has run, so time is running at the end whatever the action did to the
    // time scale.
    Time::timeScale = 1;
    RestoreScopeOrMusic();
}

// This just requests the ad; the revival itself is the work of failrevival.
void GamePlayUIHandler::ShowfailrewardedVideo() { KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType::Revival); }

void GamePlayUIHandler::failrevival() {
    // The failure is taken back: the result panel goes and play, with its input, goes on.
    SetShown(levelFail, false);
    // LevelComplete returns early while this flag is set, so it must be cleared or a revived
    // player could not win the mission.
    isLevelfail = false;
    if (GameManager* game = GameManager::Instance()) game->isCompleted = false;
    SetShown(gpPanel, true);
    Time::timeScale = 1;
    // Start clears this again for a fresh scene, and NextLevel when the player moves on.
    revivedOnce = true;
    SetShown(smokebackground, false);
    SetShown(enemypointer, true);
    if (auto* own = GetComponent<AudioSource>()) own->Play();

    const int mission = DataManager::Instance() ? DataManager::Instance()->currentLevelSelected : CurrentMissionIndex();
    // Missions not named below get no more than the display and input restored above.
    if (mission == kTimedKillCounterLevel) {
        GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance();
        GameObject* timerObject = objective ? objective->timer.get() : nullptr;
        // The clock restarts at 30 seconds, not at the full time that StartGame gives.
        if (auto* timer = timerObject ? timerObject->GetComponent<TimerHandler>() : nullptr) timer->StartTime(kRevivalSeconds);
        RestorePlayer();
    } else if (mission == kHealthOnlyRevivalLevel) {
        RestorePlayer();
    } else if (mission == kMeetingLevel || mission == kBombVestLevel) {
        // These two missions have recovery steps of their own, carried by a component on the
        // mission's root. If the controller, the root or the component is absent, the step is
        // skipped and play still resumes.
        GameManager* game = GameManager::Instance();
        GameObject* root = game ? game->MissionRoot(mission) : nullptr;
        if (auto* revival = root ? root->GetComponent<MissionRevival>() : nullptr) revival->Revive();
    }
}

void GamePlayUIHandler::showcpAd() {
    if (!isNext) return;
    // NextLevel sets this flag; clearing it before the routine starts means repeated calls show
    // one ad per advance.
    isNext = false;
    StartRoutine(ShowCpAdNextFrame());
}

Routine GamePlayUIHandler::ShowCpAdNextFrame() {
    co_await NextFrame{};
    KelvaneAdsHelperClass::ShowCpAd();
}

void GamePlayUIHandler::Showrectbanner() {
    // The simple banner goes before the rectangular one comes, so the two are not on screen
    // together.
    KelvaneAdsHelperClass::HideSimpleBanner();
    KelvaneAdsHelperClass::ShowRectBanner();
}

void GamePlayUIHandler::Showbanner() {
    KelvaneAdsHelperClass::HideAllBannerAds();
    KelvaneAdsHelperClass::ShowSimpleBanner();
}

void GamePlayUIHandler::LevelComplete(int) {
    // A failure still in force wins over a completion that arrives after it; nothing is paid.
    if (isLevelfail) return;
    isLevelComplete = true;
    SetShown(gpPanel, false);
    if (SoundManager* sound = SoundManager::Instance()) StopIfPlaying(sound->heartBeat);
    // The ad's availability is checked when the 1.5 seconds are over, not when the mission ends.
    // With no ad there is nothing to offer, and the normal pay follows directly.
    Invoke("OfferReward", 1.5f, [this] {
        if (KelvaneAdsHelperClass::IsRewardedAvailable()) Showdoublerewardpanel();
        else ShowLevelCompelteAfterDelay();
    });
}

void GamePlayUIHandler::LevelFail() {
    SoundManager* sound = SoundManager::Instance();
    // If failure is reported again while the panel is already visible, the fail music is not
    // started over.
    const bool failPanelShowing = levelFail && levelFail->activeInHierarchy();
    if (sound && !failPanelShowing) sound->PlayMusic(sound->LevelFailBgs.get());
    // The panel comes one real second after the ad request, so it appears even if the game is
    // frozen.
    showvideopause(levelFail.get());
    Invoke("ShowHerofail", 1, [this] { ShowHerofail(); });
    if (sound) {
        if (sound->ambientSource) sound->ambientSource->Stop();
        if (sound->heartBeat) sound->heartBeat->Stop();
    }
}

void GamePlayUIHandler::Showdoublerewardpanel() { SetShown(doublerewardpanel, true); }

void GamePlayUIHandler::ShowcompleterewardedVideo() {
    // The offer closes before the ad is requested, so it cannot be taken a second time from the
    // same panel.
    SetShown(doublerewardpanel, false);
    KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType::DoubleReward);
}

void GamePlayUIHandler::doublereward() {
    SetShown(doublerewardpanel, false);
    // Must be set before the next call, which reads it both for the factor and for the way the
    // panel is shown.
    rewardGiven = true;
    ShowLevelCompelteAfterDelay();
}

// Each call adds the pay to the stored balances, so it has to run once per win.
void GamePlayUIHandler::ShowLevelCompelteAfterDelay() {
    const int n = CurrentMissionIndex();
    // For mission index 4 the pay is 300 + 200 = 500 cash and 10 + 40 = 50 coins; doubled, it is
    // 1000 and 100.
    const int factor = rewardGiven ? 2 : 1;
    Time::timeScale = 1;
    // Both balances in one write: never cash paid and coins not.
    PlayerPrefs::SetAll({Pay(SniperConstants::cash, (300 + 50 * n) * factor, cash),
                         Pay(SniperConstants::coins, (10 + 10 * n) * factor, coin)});
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->PlayMusic(sound->LevelCompleteBgs.get());
    // After a doubled reward the panel opens at once; otherwise it goes through showvideopause,
    // which requests a video ad and waits a second.
    if (rewardGiven) SetShown(levelComplete, true);
    else showvideopause(levelComplete.get());
    Invoke("ShowHero", 0.2f, [this] { ShowHero(); });
    AnalyticsLog::Instance()->LogEvent("Level_" + std::to_string(n + 1) + "_Completed");
    if (sound && sound->ambientSource) sound->ambientSource->Stop();
}

void GamePlayUIHandler::CloseRewardedVideoPanel() {
    // Turning the offer down is passed to the controller as the player's health running out. Time
    // is set running after that call, which ends the freeze made by ShowRewardedVideoPanel.
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
    Time::timeScale = 1;
}

void GamePlayUIHandler::NextLevel() {
    // Read before SelectMission overwrites it; the branches below depend on the mission just
    // played, not on the next one.
    const int played = GameManager::levelNoToStartForTesting;
    // Selected before the branching, so the next mission is in place whichever scene is loaded,
    // and also when an upgrade panel delays the load.
    SelectMission(MissionAfter(played));
    revivedOnce = false;
    isNext = true;
    if (played == 2 || played == 8) {
        // The rifle-purchase tutorials: the first time, the menu's purchase comes first.
        const std::string key = played == 2 ? "GunPurchase" : "SecondGunPurchase";
        // Read before the key is written, since afterwards it would hold 1 on the first visit too.
        const bool purchaseSeen = PlayerPrefs::GetInt(key) == 1;
        if (!purchaseSeen) PlayerPrefs::SetInt(key, 1);
        SceneManager::LoadScene(purchaseSeen ? "GamePlay" : "MainMenu");
    } else if (played <= 1 || played % 2 == 0) {
        // Missions 0 and 1 and the remaining even ones go straight on: after 4 the scene reloads,
        // while after 5 an upgrade is offered first.
        SceneManager::LoadScene("GamePlay");
    } else {
        ShowUpgradePanel(played);
    }
}

void GamePlayUIHandler::ShowUpgradePanel(int level) {
    struct Offer {
        // A pointer to member lets the switch choose which of this object's panels to open without
        // touching the panel itself.
        Ref<GameObject> GamePlayUIHandler::*panel;
        const char* preference;
    };
    Offer offer{};
    switch (level) {
    case 3: case 11: offer = {&GamePlayUIHandler::ZoomUpgradePanel, "SetzoomPanel"}; break;
    case 5: case 13: offer = {&GamePlayUIHandler::rangeUpgradePanel, "SetrangePanel"}; break;
    case 7: offer = {&GamePlayUIHandler::recoilUpgradepanel, "SetrecoilPanel"}; break;
    case 9: offer = {&GamePlayUIHandler::magazineUpgradePanel, "SetmagazinePanel"}; break;
    // Odd missions without an offer, such as 15, go straight on to the next mission.
    default: SceneManager::LoadScene("GamePlay"); return;
    }
    // No scene is loaded on this path; the next mission is already selected and waits until the
    // player leaves the panel.
    SetShown(this->*offer.panel, true);
    PlayerPrefs::SetInt(offer.preference, 1);
}

void GamePlayUIHandler::ShowWeaponUpgradePanel() { SetShown(WeaponUpgradePanel, true); }

void GamePlayUIHandler::LevelfailWeaponClick() {
    isWeaponScreenEnabled = true;
    LeaveForMainMenu();
}

// The selected mission is left as it is, so the reloaded scene plays the same one.
void GamePlayUIHandler::Restart() { SceneManager::LoadScene("GamePlay"); }

void GamePlayUIHandler::GoToMainMenu() { LeaveForMainMenu(); }

void GamePlayUIHandler::QuitGame() { LeaveForMainMenu(); }

// The pause panel and a run-out countdown leave the game frozen; the menu must not inherit it.
void GamePlayUIHandler::LeaveForMainMenu() {
    Time::timeScale = 1;
    SceneManager::LoadScene("MainMenu");
}

void GamePlayUIHandler::PlaySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void GamePlayUIHandler::ResumeGamePlayMusic() {
    // Outside the gameplay scene the call does nothing, so it cannot put gameplay music over the
    // menu's.
    if (SceneManager::GetActiveScene().buildIndex != kGamePlaySceneIndex) return;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayMusic(sound->gamePlaySoundClip.get());
        sound->ResumeMusic();
    }
}

void GamePlayUIHandler::RateUS() {
    const DataManager* data = DataManager::Instance();
    const int mission = data ? data->currentLevelSelected : CurrentMissionIndex();
    // The prompt can come at mission indices 4 and 9, the fifth and tenth missions. The key's mere
    // presence suppresses it, whatever value it holds, and this method does not write it.
    if ((mission == 4 || mission == 9) && !PlayerPrefs::HasKey("rate_us")) SetShown(rateUS, true);
}

}  // namespace deadeye
