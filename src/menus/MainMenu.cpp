// Main menu landing rules, navigation, the gameplay load and the menu's rewards.
#include "menus/MainMenu.h"

#include "data/CashCoinCalculation.h"
#include "data/DataManager.h"
#include "data/SniperConstants.h"
#include "data/WalletBalance.h"
#include "menus/LoadingProgress.h"
#include "menus/ObjectSwitcher.h"
#include "menus/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsLog.h"
#include "services/KelvaneAdsHelperClass.h"
#include "services/VaskAnalyticsManager.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
// Runs the menu scene. Start publishes the controller in ins, sets up the display, time scale and
// banner, picks the landing screen from preferences and one-shot flags, then restores the sound
// state. The Show methods first hide all six screens through SwitchScreens and then show their
// own; loadingScreen and exitPanel stay outside that set. The mission start buttons meet in
// StartGameplayLoad, which raises the overlay and runs the tips and the scene load one after the
// other. Rewards change the saved balance through Credit or go through DataManager.
constexpr const char* kGamePlayScene = "GamePlay";
constexpr const char* kSoundPreference = "Sound";
// Compared with ==, so only a count of exactly 6 marks a mode as just opened; at 7 the mark is
// gone.
constexpr int kMissionsToOpenNextMode = 6;

// Adds to the coin balance kept in the preferences. The sum is stored before the counter is told
// to update, so a counter that reads the preference finds the new amount. With no counter in the
// scene the credit is still stored.
void Credit(int amount) {
    const int balance = PlayerPrefs::GetInt(SniperConstants::coins);
    PlayerPrefs::SetInt(SniperConstants::coins, WalletBalance::Add(SniperConstants::coins, balance, amount));
    if (CashCoinCalculation::ins) CashCoinCalculation::ins->UpdateCashandCoins();
}
}  // namespace

// The registered names are plain strings beside the member pointers, so renaming a member leaves
// its registered name as it was. The odd spellings are part of those names.
void MainMenu::Reflect(Reflector<MainMenu>& r) {
    r.base<Behaviour>();
    r.field("mainMenu", &MainMenu::mainMenu).field("levelSelection", &MainMenu::levelSelection);
    r.field("storeSelection", &MainMenu::storeSelection).field("gunUpgrade", &MainMenu::gunUpgrade);
    r.field("settingScreen", &MainMenu::settingScreen).field("gunSelection", &MainMenu::gunSelection);
    r.field("loadingScreen", &MainMenu::loadingScreen).field("img", &MainMenu::img);
    r.field("val", &MainMenu::val).field("text", &MainMenu::text).field("stringToShow", &MainMenu::stringToShow);
    r.field("exitPanel", &MainMenu::exitPanel).field("CashCoinCalculation", &MainMenu::CashCoinCalculation);
    r.field("storeTutoril", &MainMenu::storeTutoril).field("upgradeTutorial", &MainMenu::upgradeTutorial);
    r.field("FirstGunTutorial", &MainMenu::FirstGunTutorial).field("SecondGunTutorial", &MainMenu::SecondGunTutorial);
    r.field("fire", &MainMenu::fire).field("gunupgradesound", &MainMenu::gunupgradesound);
    r.field("particles", &MainMenu::particles).field("Description", &MainMenu::Description);
    r.field("DescriptionUi", &MainMenu::DescriptionUi).field("hero", &MainMenu::hero).field("cupSprite", &MainMenu::cupSprite);
    r.field("maincam", &MainMenu::maincam).field("mainbgcam", &MainMenu::mainbgcam);
    r.field("ImagesToSetOnFrontOfUI", &MainMenu::ImagesToSetOnFrontOfUI);
    r.field("gunstoreButton", &MainMenu::gunstoreButton).field("gunUpgradeButton", &MainMenu::gunUpgradeButton);
    r.field("soundSliderValue", &MainMenu::soundSliderValue);
    r.field("skipMainandSelection", &MainMenu::skipMainandSelection).field("skipUnlockGun", &MainMenu::skipUnlockGun);
    r.field("rateUsUrl", &MainMenu::rateUsUrl).field("moreAppsUrl", &MainMenu::moreAppsUrl);
    r.field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl);
    r.method("ShowMainMenu", &MainMenu::ShowMainMenu).method("ShowModeSelection", &MainMenu::ShowModeSelection);
    r.method("ShowLevelection", &MainMenu::ShowLevelection).method("ShowStoreSelection", &MainMenu::ShowStoreSelection);
    r.method("ShowGunUpgrade", &MainMenu::ShowGunUpgrade).method("ShowGunSelection", &MainMenu::ShowGunSelection);
    r.method("ShowSetttingScreen", &MainMenu::ShowSetttingScreen).method("ShowCoinsCounter", &MainMenu::ShowCoinsCounter);
    r.method("SwitchScreens", &MainMenu::SwitchScreens).method("BackStack", &MainMenu::BackStack);
    r.method("PlayButtonFun", &MainMenu::PlayButtonFun);
    r.method("StartGameMissionSelection", &MainMenu::StartGameMissionSelection);
    r.method("StartGameMissionSelectionAfterGunUpgrade", &MainMenu::StartGameMissionSelectionAfterGunUpgrade);
    r.method("OfferNoThanksButtonClick", &MainMenu::OfferNoThanksButtonClick);
    r.method("showexitvideoAd", &MainMenu::showexitvideoAd).method("ExitYesClick", &MainMenu::ExitYesClick);
    r.method("Showrewardvideo", &MainMenu::Showrewardvideo).method("GiveReward", &MainMenu::GiveReward);
    r.method("FreeCash", &MainMenu::FreeCash).method("IncreaseCoinsBy", &MainMenu::IncreaseCoinsBy);
    r.method("TryNewGun", &MainMenu::TryNewGun);
    r.method("showbanner", &MainMenu::showbanner).method("hidebanner", &MainMenu::hidebanner);
    r.method("Showrectbanner", &MainMenu::Showrectbanner);
    r.method("RateUS", &MainMenu::RateUS).method("MoreAppsLinks", &MainMenu::MoreAppsLinks);
    r.method("PrivacrPolicyLink", &MainMenu::PrivacrPolicyLink);
    r.method("SoundSliderValueChange", &MainMenu::SoundSliderValueChange);
    r.method("PlayButtonSound", &MainMenu::PlayButtonSound).method("PlayMainMenuSound", &MainMenu::PlayMainMenuSound);
    r.method("PlayGunSelectionSound", &MainMenu::PlayGunSelectionSound);
    r.method("cameraenable", &MainMenu::cameraenable).method("cameradisable", &MainMenu::cameradisable);
    r.method("isStoreEnabledFromMain", &MainMenu::isStoreEnabledFromMain);
    r.method("isStoreDisabledFromMain", &MainMenu::isStoreDisabledFromMain);
    r.method("HideGunStoreButtons", &MainMenu::HideGunStoreButtons);
    r.method("HideGunUpgradeButtons", &MainMenu::HideGunUpgradeButtons);
}
DEADEYE_REGISTER(MainMenu)

void MainMenu::Start() {
    // Set before the other steps, so code reached from the rest of Start can already find this
    // controller through the static.
    ins = Ref<MainMenu>(this);
    AnalyticsLog::Instance()->LogEvent("MainMenu_Opened");
    Log::Line("screen resolution ", Screen::width, "x", Screen::height);
    Screen::SetResolution(1920, 1080, true);
    Log::Line("screen resolution requested ", Screen::width, "x", Screen::height);
    KelvaneAdsHelperClass::ShowSimpleBanner();
    // The time scale is static and outlives a scene, so a value left by an earlier scene would
    // still apply in the menu without this reset.
    Time::timeScale = 1;
    ChooseLandingView();
    // Tests for the key and not for its value, so a saved volume of 0 is kept and only a missing
    // preference becomes 1.
    if (!PlayerPrefs::HasKey(kSoundPreference)) PlayerPrefs::SetFloat(kSoundPreference, 1.f);
    // Moves the handle without raising the slider's change event, so showing the saved volume is
    // not taken for a player's change.
    if (soundSliderValue) soundSliderValue->SetValueWithoutNotify(PlayerPrefs::GetFloat(kSoundPreference, 1.f));
    // Starts the menu track only when the source holds another clip. If mmSound is already loaded
    // there, PlayMusic is not called and the track is not started over.
    if (SoundManager* sound = SoundManager::Instance();
        sound && sound->gamePlayAudioSource && sound->gamePlayAudioSource->clip.get() != sound->mmSound.get())
        sound->PlayMusic(sound->mmSound.get());
}

// The tests are in order of priority and the first match returns. A one-shot flag is cleared only
// in its own branch, so a flag that loses stays pending: with GunPurchase at 1 and
// showGunForCustomization true, the store opens now and the rifle screen waits for a later Start.
void MainMenu::ChooseLandingView() {
    DataManager* data = DataManager::Instance();
    // The purchase preferences are only read here, so the store remains the landing screen while
    // either is 1. skipUnlockGun cancels just the skipMainandSelection case, not the purchase
    // cases.
    if (PlayerPrefs::GetInt("SecondGunPurchase") == 1 || PlayerPrefs::GetInt("GunPurchase") == 1 ||
        (skipMainandSelection && !skipUnlockGun)) {
        SetShown(particles, true);
        SetShown(Description, false);
        SetShown(DescriptionUi, false);
        ShowStoreSelection();
        // Runs after the store is shown and also turns on storeTutoril, which is not one of the
        // objects SwitchScreens hides.
        HideGunStoreButtons();
        return;
    }
    if (showGunForCustomization) {
        // The flag is class-wide and survives a scene change; left set, it would bring each later
        // menu start back to the rifle screen.
        showGunForCustomization = false;
        ShowGunSelection();
        return;
    }
    if (data && data->showLevelSelection) {
        data->showLevelSelection = false;
        // Needs both the flag and a count of exactly six. With newModeUnlocked set, 6 airport
        // missions give true, while 7 airport and 3 downtown missions give false. The flag is not
        // cleared here, because ModeSelectionHandler::OnEnable still needs it to choose its
        // congratulation.
        const bool modeOpened = data->newModeUnlocked &&
                                (data->GetTotalLevelsAirportUnlocked() == kMissionsToOpenNextMode ||
                                 data->GetTotalLevelDownTownUnlocked() == kMissionsToOpenNextMode);
        // Mode 2 goes to the mode screen even when nothing new has opened. Mode 3 falls through to
        // ShowLevelection, which starts the gameplay load at once, so landing here can leave the
        // menu without a button press.
        if (modeOpened || data->selectedMode == 2) ShowModeSelection();
        else ShowLevelection();
        return;
    }
    ShowMainMenu();
}

// Plays no button sound, unlike the other screens' Show methods, so neither a plain landing nor
// the way back from the store clicks.
void MainMenu::ShowMainMenu() {
    VaskAnalyticsManager::reportGeneralEvent("MM_LD");
    SwitchScreens();
    SetShown(mainMenu, true);
}

// This class holds no object for a mode screen, so the method only clears the six screens and
// plays the click.
void MainMenu::ShowModeSelection() {
    SwitchScreens();
    PlayButtonSound();
}

// Modes 2 and 3 have no mission list to choose from here and go straight to the gameplay load.
// Other modes get the list, as does a scene without a DataManager.
void MainMenu::ShowLevelection() {
    SwitchScreens();
    DataManager* data = DataManager::Instance();
    if (data && (data->selectedMode == 2 || data->selectedMode == 3)) StartGameMissionSelection();
    else SetShown(levelSelection, true);
    PlayButtonSound();
}

// The two purchase preferences are checked separately, so both tutorials appear if both are 1. The
// method only turns tutorials on; it does not hide one that is already showing.
void MainMenu::ShowStoreSelection() {
    SwitchScreens();
    SetShown(storeSelection, true);
    if (PlayerPrefs::GetInt("SecondGunPurchase") == 1) SetShown(SecondGunTutorial, true);
    if (PlayerPrefs::GetInt("GunPurchase") == 1) SetShown(FirstGunTutorial, true);
    PlayButtonSound();
}

void MainMenu::ShowGunUpgrade() {
    SwitchScreens();
    SetShown(gunUpgrade, true);
    PlayButtonSound();
}

void MainMenu::ShowGunSelection() {
    SwitchScreens();
    SetShown(gunSelection, true);
    PlayButtonSound();
}

void MainMenu::ShowSetttingScreen() {
    SwitchScreens();
    SetShown(settingScreen, true);
    PlayButtonSound();
}

void MainMenu::ShowCoinsCounter() {
    SwitchScreens();
    PlayButtonSound();
}

// Must run before a screen is shown, since that screen is in the list too and would be hidden
// again. The overlay, the exit dialog and the tutorial objects are left as they are.
void MainMenu::SwitchScreens() {
    for (const Ref<GameObject>* screen : {&mainMenu, &levelSelection, &storeSelection, &gunUpgrade, &settingScreen, &gunSelection})
        SetShown(*screen, false);
}

// Goes back one step by the name of the screen being left: the upgrade screen returns to the
// store, while the store, settings and rifle screens return to the main screen. Leaving
// levelSelection hides the six screens and shows none of them.
void MainMenu::BackStack(const std::string& screen) {
    if (screen == "storeSelection") {
        ShowMainMenu();
    } else if (screen == "levelSelection") {
        SwitchScreens();
    } else if (screen == "gunUpgrade") {
        SwitchScreens();
        // Shows the store object directly instead of calling ShowStoreSelection, so the tutorial
        // checks and the click sound do not run on the way back.
        SetShown(storeSelection, true);
    } else if (screen == "settingScreen" || screen == "gunSelection") {
        SwitchScreens();
        SetShown(mainMenu, true);
    }
}

void MainMenu::PlayButtonFun() { StartRoutine(PlayRoutine()); }

Routine MainMenu::PlayRoutine() {
    AnalyticsLog::Instance()->LogEvent("PlayButton_Clicked");
    AnalyticsLog::Instance()->LogEvent("Exit");
    // Reads and clears the flag in one step, before the routine first suspends, so a second press
    // during the waits already gets false. The flag is static, so returning to the menu does not
    // set it again.
    const bool firstOfRun = std::exchange(isFirstTime, false);
    co_await WaitForSeconds{0};
    KelvaneAdsHelperClass::ShowVideoAd(firstOfRun);
    SetShown(mainMenu, false);
    SetShown(loadingScreen, true);
    co_await WaitForSeconds{kOverlaySeconds};
    SetShown(loadingScreen, false);
    // Looked up after the two-second wait, so no pointer to the switcher is held across the
    // suspension. A scene without one just ends the routine.
    if (ObjectSwitcher* switcher = ObjectSwitcher::instane.get()) {
        switcher->ButtonenableObjects();
        switcher->ButtonDisabeleObjects();
    }
}

void MainMenu::StartGameMissionSelection() {
    PlayButtonSound();
    StartGameplayLoad();
}

void MainMenu::StartGameMissionSelectionAfterGunUpgrade() {
    AnalyticsLog::Instance()->LogEvent("StartMission_Clicked");
    StartGameplayLoad();
}

void MainMenu::OfferNoThanksButtonClick() {
    PlayButtonSound();
    StartGameplayLoad();
}

// Shared end of the mission start buttons and of ShowLevelection for modes 2 and 3. The overlay
// goes up before the routine starts, so it covers the tips as well as the load, and this path has
// no step that takes it down.
void MainMenu::StartGameplayLoad() {
    SetShown(loadingScreen, true);
    StartRoutine(LoadGameplay());
}

// Each nested routine is awaited, so the scene load starts only when ShowTips has finished. The
// tips write to text; the load reports through val and img.
Routine MainMenu::LoadGameplay() {
    co_await WaitFor{StartRoutine(LoadingProgress::ShowTips(stringToShow, text, kHintSeconds))};
    // Leaves one frame between the end of the tips and the start of the load.
    co_await NextFrame{};
    co_await WaitFor{StartRoutine(LoadingProgress::LoadScene(kGamePlayScene, val, img))};
}

void MainMenu::showexitvideoAd() { StartRoutine(ExitRoutine()); }

// Requests the ad, covers the menu for two seconds and then opens the exit dialog. Nothing quits
// here; that is left to ExitYesClick.
Routine MainMenu::ExitRoutine() {
    KelvaneAdsHelperClass::ShowVideoAd(true);
    SetShown(loadingScreen, true);
    co_await WaitForSeconds{kOverlaySeconds};
    SetShown(loadingScreen, false);
    SetShown(exitPanel, true);
}

void MainMenu::ExitYesClick() { Application::Quit(); }

void MainMenu::Showrewardvideo() { KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType::FreeCoins); }

// Grants the 50 coins through DataManager and not through Credit. Without a DataManager nothing is
// granted.
void MainMenu::GiveReward() {
    if (DataManager* data = DataManager::Instance()) data->IncreaseCoins(kFreeCoins);
}

void MainMenu::FreeCash() {
    if (KelvaneAdsHelperClass::IsRewardedAvailable()) Credit(kFreeCash);
}

// Takes the same path as the cash reward, so the balance is stored and the counter refreshed in
// one call.
void MainMenu::IncreaseCoinsBy(int value) { Credit(value); }

// Gun indices start at 0, so 1 is the second gun. It is both selected and unlocked, and without a
// DataManager neither happens.
void MainMenu::TryNewGun() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->SetSelectedGun(1);
    data->UnlockGunWithIndex(1);
}

// Clears every banner first, so the rectangular one from Showrectbanner does not stay up beside
// the simple one.
void MainMenu::showbanner() {
    KelvaneAdsHelperClass::HideAllBannerAds();
    KelvaneAdsHelperClass::ShowSimpleBanner();
}

void MainMenu::hidebanner() { KelvaneAdsHelperClass::HideSimpleBanner(); }

void MainMenu::Showrectbanner() {
    KelvaneAdsHelperClass::HideSimpleBanner();
    KelvaneAdsHelperClass::ShowRectBanner();
}

void MainMenu::RateUS() { Application::OpenURL(rateUsUrl); }
void MainMenu::MoreAppsLinks() { Application::OpenURL(moreAppsUrl); }
void MainMenu::PrivacrPolicyLink() { Application::OpenURL(privacyPolicyUrl); }

// Ignores the value passed in and reads the slider itself, so without a slider nothing is saved.
// It only stores the preference and does not touch an audio source.
void MainMenu::SoundSliderValueChange(float) {
    if (soundSliderValue) PlayerPrefs::SetFloat(kSoundPreference, soundSliderValue->value());
}

void MainMenu::PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void MainMenu::PlayMainMenuSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->mmSound.get());
}

void MainMenu::PlayGunSelectionSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->gunCustomizationsBgS.get());
}

void MainMenu::cameraenable() {
    SetShown(mainbgcam, false);
    Invoke("cameradisable", 0.2f, [this] { cameradisable(); });
}

void MainMenu::cameradisable() { SetShown(mainbgcam, true); }

// Opens a pair with isStoreDisabledFromMain: ismainscreen remembers that the hero and cup were
// hidden here and have to be brought back.
void MainMenu::isStoreEnabledFromMain() {
    SetShown(hero, false);
    SetShown(cupSprite, false);
    ismainscreen = true;
}

// Does nothing unless isStoreEnabledFromMain ran before, so closing a store opened by another
// route leaves the hero and cup alone. Clearing the flag makes a second call harmless to their
// state.
void MainMenu::isStoreDisabledFromMain() {
    if (!ismainscreen) return;
    SetShown(hero, true);
    SetShown(cupSprite, true);
    ismainscreen = false;
}

void MainMenu::HideGunStoreButtons() {
    for (const Ref<GameObject>& button : gunstoreButton) SetShown(button, false);
    SetShown(storeTutoril, true);
}

// Works as HideGunStoreButtons does, for the upgrade screen. Neither method has a counterpart here
// that shows the buttons again.
void MainMenu::HideGunUpgradeButtons() {
    for (const Ref<GameObject>& button : gunUpgradeButton) SetShown(button, false);
    SetShown(upgradeTutorial, true);
}

}  // namespace deadeye
