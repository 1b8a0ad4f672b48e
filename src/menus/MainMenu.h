// The main menu's controller: lands on the right screen when the scene starts (fresh start,
// return from a mission, a tutorial step, a request from the gameplay scene), routes the menu
// buttons between its screens, loads the gameplay scene behind a progress bar, runs the exit
// dialog, grants the menu's free rewards and places the menu's ads.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Camera;
class GameObject;
class Image;
class Slider;
class Text;

class MainMenu : public Behaviour {
public:
    static constexpr float kOverlaySeconds = 2.f;  // the loading overlay of Play and Exit
    static constexpr float kHintSeconds = 0.8f;
    static constexpr int kFreeCoins = 50;          // a watched free-coins video
    static constexpr int kFreeCash = 500;

    // Class-wide, for the whole run.
    static inline Ref<MainMenu> ins;               // the controller of the current menu scene
    static inline bool isFirstTime = true;         // the first Play's interstitial is still to come
    static inline bool showGunForCustomization = false;  // asked for by the gameplay scene

    // The switchable screens; only one is meant to show at a time.
    Ref<GameObject> mainMenu, levelSelection, storeSelection, gunUpgrade, settingScreen;
    Ref<GameObject> gunSelection;  // the rifle screen
    // The loading overlay, independent of the screens.
    Ref<GameObject> loadingScreen;
    Ref<Image> img;
    Ref<Text> val, text;
    std::vector<std::string> stringToShow;
    Ref<GameObject> exitPanel;  // the exit dialog
    Ref<GameObject> CashCoinCalculation;  // carries the wallet counter
    // Tutorial and feedback objects of the rifle screens.
    Ref<GameObject> storeTutoril, upgradeTutorial, FirstGunTutorial, SecondGunTutorial, fire, gunupgradesound;
    // Showroom objects.
    Ref<GameObject> particles, Description, DescriptionUi, hero, cupSprite;
    Ref<Camera> maincam;
    Ref<GameObject> mainbgcam;
    std::vector<Ref<GameObject>> ImagesToSetOnFrontOfUI, gunstoreButton, gunUpgradeButton;
    Ref<Slider> soundSliderValue;
    bool skipMainandSelection = false, skipUnlockGun = false;
    // The store page, the maker's page and the privacy policy.
    std::string rateUsUrl, moreAppsUrl, privacyPolicyUrl;

    void Start() override;

    // Screens.
    void ShowMainMenu();
    void ShowModeSelection();
    void ShowLevelection();
    void ShowStoreSelection();
    void ShowGunUpgrade();
    void ShowGunSelection();
    void ShowSetttingScreen();
    void ShowCoinsCounter();
    void SwitchScreens();
    // The back button of a screen, named as its field: "storeSelection", "levelSelection",
    // "gunUpgrade", "settingScreen" (or "gunSelection"); any other name does nothing.
    void BackStack(const std::string& screen);
    void PlayButtonFun();
    // The gameplay scene load, behind the overlay.
    void StartGameMissionSelection();
    void StartGameMissionSelectionAfterGunUpgrade();
    void OfferNoThanksButtonClick();
    // Interstitial, the overlay, then the exit dialog.
    void showexitvideoAd();
    void ExitYesClick();
    // Rewards.
    void Showrewardvideo();
    void GiveReward();
    void FreeCash();
    void IncreaseCoinsBy(int value);
    void TryNewGun();
    // Ads.
    void showbanner();
    void hidebanner();
    void Showrectbanner();
    // Links.
    void RateUS();
    void MoreAppsLinks();
    void PrivacrPolicyLink();
    // Sound.
    void SoundSliderValueChange(float value);
    void PlayButtonSound();
    void PlayMainMenuSound();
    void PlayGunSelectionSound();
    // Showroom.
    void cameraenable();
    void cameradisable();
    void isStoreEnabledFromMain();
    void isStoreDisabledFromMain();
    void HideGunStoreButtons();
    void HideGunUpgradeButtons();

    static void Reflect(Reflector<MainMenu>& r);

private:
    void ChooseLandingView();
    void StartGameplayLoad();
    Routine PlayRoutine();
    Routine LoadGameplay();
    Routine ExitRoutine();

    bool ismainscreen = false;
};

}  // namespace deadeye
