// The main menu scene: the screen it lands on, back navigation, the Play flow up to the mode
// panel, modes without a mission list going straight to the gameplay load, the free rewards,
// the one-time intro, and the menu's ads on the simulated ad network.
#include <gtest/gtest.h>

#include "data/SniperConstants.h"
#include "menus/MainMenu.h"
#include "menus/MenuFixture.h"
#include "platform/app/GameSettings.h"
#include "platform/content/ContentLibrary.h"
#include "platform/services/ads/AdsClient.h"
#include "services/KelvaneAdsHelperClass.h"
#include "services/MediationSettings.h"
#include "services/UserConsentManager.h"

namespace deadeye {
namespace {

// The tests load the real menu scene, set its state through saved preferences, the data manager
// and static menu fields, call the menu's button handlers and check which scene objects show.
// OpenMenu makes a new menu each time, while preferences, static fields and the data manager carry
// over from one load to the next, so cases that share a test must set whatever they depend on. The
// ad tests add loaded settings, an accepted consent and a simulated ad network, and read back the
// units on display.
const char* const kScreens[] = {"Canvas/Home", "Canvas/LevelSelection", "Canvas/Store", "Canvas/Upgrade",
                                "Canvas/Settings", "Canvas/Rifles"};

class MainMenuTest : public test::MenuFixture {
protected:
    MainMenuTest() { data = StartData(); }

    // Loads the menu; `before` runs after the load and before the menu's first frame.
    MainMenu* OpenMenu(const std::function<void(MainMenu&)>& before = {}) {
        Load("MainMenu");
        MainMenu* menu = At("Canvas")->GetComponent<MainMenu>();
        // A field of the menu itself can only be set here: the instance does not exist before the
        // load, and the step below runs the frame in which it picks its landing screen.
        if (before) before(*menu);
        Step();
        return menu;
    }

    // The one switchable screen showing ("" for none); fails when more than one shows.
    std::string ScreenShown() const {
        // Only the paths in kScreens count. The loading overlay and the mode panel are not among
        // them, so the result is empty while just one of those shows.
        std::string shown;
        for (const char* screen : kScreens) {
            if (!Showing(screen)) continue;
            EXPECT_EQ(shown, "") << "two screens at once: " << shown << " and " << screen;
            shown = screen;
        }
        return shown;
    }

    DataManager* data = nullptr;
};

TEST_F(MainMenuTest, LandsOnTheScreenOfTheFirstMatchingRule) {
    struct Case {
        const char* name;
        int gunPurchase, secondGunPurchase;
        bool skipMain, skipUnlock, customization, levelSelection;
        int mode;
        const char* screen;
    };
    // Several cases set more than one request to pin down which rule wins. The first rifle
    // tutorial beats the mission list, the second rifle tutorial beats rifle customization, and
    // customization beats the mission list. skipUnlock cancels the designer's skip, so that case
    // falls through to the home screen.
    const Case cases[] = {
        {"fresh start", 0, 0, false, false, false, false, 0, "Canvas/Home"},
        {"first rifle tutorial", 1, 0, false, false, false, true, 0, "Canvas/Store"},
        {"first rifle tutorial done", 2, 0, false, false, false, false, 0, "Canvas/Home"},
        {"second rifle tutorial", 0, 1, false, false, true, false, 0, "Canvas/Store"},
        {"designer skip to the store", 0, 0, true, false, false, false, 0, "Canvas/Store"},
        {"designer skip without the rifle", 0, 0, true, true, false, false, 0, "Canvas/Home"},
        {"rifle customization asked", 0, 0, false, false, true, true, 0, "Canvas/Rifles"},
        {"mission list asked", 0, 0, false, false, false, true, 0, "Canvas/LevelSelection"},
        {"mission list asked in zombies mode", 0, 0, false, false, false, true, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the preferences keeps the cases independent. The static flag and the data
        // manager's fields are not preferences, so each case assigns them itself below.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("GunPurchase", c.gunPurchase);
        PlayerPrefs::SetInt("SecondGunPurchase", c.secondGunPurchase);
        MainMenu::showGunForCustomization = c.customization;
        data->showLevelSelection = c.levelSelection;
        data->selectedMode = c.mode;
        OpenMenu([&](MainMenu& menu) {
            menu.skipMainandSelection = c.skipMain;
            menu.skipUnlockGun = c.skipUnlock;
        });
        EXPECT_EQ(ScreenShown(), c.screen);
        // The store expectation alone tells the tutorial landings apart here, since every case
        // that ends in the store gets there by a tutorial or the designer's skip.
        const bool storeRule = std::string(c.screen) == "Canvas/Store";
        EXPECT_EQ(Showing("Canvas/Store/Tutorial"), storeRule) << "the store tutorial comes with the store landing";
        if (!storeRule) {
            EXPECT_FALSE(MainMenu::showGunForCustomization) << "the request is consumed";
            // When both requests were made, customization wins and the mission list request may
            // still be pending, so it is not checked in that case.
            EXPECT_FALSE(data->showLevelSelection && !c.customization) << "the request is consumed";
        }
        // The preferences were wiped above, so anything but the -1 default must have been written
        // as the menu opened.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound", -1.f), 1.f);
        EXPECT_EQ(Time::timeScale, 1.f);
    }
}

TEST_F(MainMenuTest, TheBackButtonOfEachScreenLeadsWhereItBelongs) {
    struct Case {
        void (MainMenu::*open)();
        const char* screen;
        const char* after;
    };
    // Each row opens a screen, sends its name to BackStack and gives the screen expected next.
    // Going back from the mission list leaves none of the listed screens up, hence the empty
    // string.
    const Case cases[] = {
        {&MainMenu::ShowStoreSelection, "storeSelection", "Canvas/Home"},
        {&MainMenu::ShowLevelection, "levelSelection", ""},
        {&MainMenu::ShowGunUpgrade, "gunUpgrade", "Canvas/Store"},
        {&MainMenu::ShowSetttingScreen, "settingScreen", "Canvas/Home"},
        {&MainMenu::ShowGunSelection, "gunSelection", "Canvas/Home"},
    };
    // One menu serves all rows, so each screen is opened from wherever the previous row's back
    // step ended.
    MainMenu* menu = OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        (menu->*c.open)();
        menu->BackStack(c.screen);
        EXPECT_EQ(ScreenShown(), c.after);
    }
    menu->ShowSetttingScreen();
    menu->BackStack("somethingElse");
    EXPECT_EQ(ScreenShown(), "Canvas/Settings") << "an unknown screen changes nothing";
}

TEST_F(MainMenuTest, PlayShowsTheLoadingOverlayForTwoSecondsThenTheModePanel) {
    MainMenu* menu = OpenMenu();
    menu->PlayButtonFun();
    Step();
    EXPECT_FALSE(MainMenu::isFirstTime) << "only the first Play of a run asks for the selection interstitial";
    EXPECT_EQ(ScreenShown(), "");
    EXPECT_TRUE(Showing("Canvas/Loading"));
    // With the frame stepped above, this comes to about 1.92 seconds. The next 0.2 seconds cross
    // the two-second mark, so the two checks bracket the moment of the switch.
    RunFor(1.9);
    EXPECT_TRUE(Showing("Canvas/Loading"));
    RunFor(0.2);
    EXPECT_FALSE(Showing("Canvas/Loading"));
    EXPECT_TRUE(Showing("Canvas/ModePanel"));
    EXPECT_TRUE(Logged("PlayButton_Clicked"));
}

TEST_F(MainMenuTest, OnlyTheCampaignModesOpenTheMissionListTheOthersLoadTheGameplayScene) {
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        MainMenu* menu = OpenMenu();
        // The mode is set after the menu has landed, so it is ShowLevelection that acts on it and
        // not the landing rules.
        data->selectedMode = mode;
        menu->ShowLevelection();
        const bool list = mode < 2;
        EXPECT_EQ(ScreenShown(), list ? "Canvas/LevelSelection" : "");
        EXPECT_EQ(Showing("Canvas/Loading"), !list);
        // Long enough for a gameplay load to finish. For the campaign modes the same wait shows
        // that no scene change follows.
        RunFor(2.5);
        EXPECT_EQ(ActiveScene(), list ? "MainMenu" : "GamePlay");
    }
}

TEST_F(MainMenuTest, FreeCashNeedsALoadedVideoWhileCoinsByAnAmountAlwaysPay) {
    MainMenu* menu = OpenMenu();
    const int before = PlayerPrefs::GetInt(SniperConstants::coins);
    menu->FreeCash();
    EXPECT_EQ(PlayerPrefs::GetInt(SniperConstants::coins), before) << "no rewarded video is loaded";
    menu->IncreaseCoinsBy(2000);
    EXPECT_EQ(PlayerPrefs::GetInt(SniperConstants::coins), before + 2000);
    // GiveReward adds 50 on top of the 2000 already paid, which makes 2050 over the starting
    // amount.
    menu->GiveReward();
    EXPECT_EQ(PlayerPrefs::GetInt(SniperConstants::coins), before + 2050);
}

TEST_F(MainMenuTest, TheIntroShowsOnTheFirstVisitOnlyAndNeverOnceThreeMissionsAreOpen) {
    struct Case {
        int stored, unlocked;
        bool shown;
    };
    // An intro shows only with nothing stored and fewer than three missions unlocked. The third
    // case fails on the stored flag alone and the fourth on the mission count alone.
    for (const Case& c : {Case{0, 1, true}, Case{0, 2, true}, Case{1, 2, false}, Case{0, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", " << c.unlocked << " unlocked");
        PlayerPrefs::SetInt("MainMenuIntro", c.stored);
        data->dataContainer.totalLevelsUnlocked = c.unlocked;
        OpenMenu();
        EXPECT_EQ(Showing("Canvas/Home/Intro"), c.shown);
        EXPECT_EQ(Showing("Canvas/Home/Hero"), !c.shown) << "the hero takes the intro's place";
        // The visit is recorded even when the intro was held back, as in the case with three
        // missions open.
        EXPECT_EQ(PlayerPrefs::GetInt("MainMenuIntro"), 1);
    }
    OpenMenu();
    EXPECT_FALSE(Showing("Canvas/Home/Intro")) << "the next visit";
}

// The menu after the player accepted the consent, so that the ad network serves the game's units.
class MainMenuAdsTest : public MainMenuTest {
protected:
    MainMenuAdsTest() {
        std::string error;
        EXPECT_TRUE(GameSettings::Load(ContentLibrary::DefaultRoot() / GameSettings::kFileName, error)) << error;
    }
    // The settings are static and would otherwise stay loaded for the tests that run after this
    // one.
    ~MainMenuAdsTest() override { GameSettings::Clear(); }

    // Accepts the consent with the ad network behaving as `settings` say, lets the units load and
    // opens the menu before the start-up scene moves on by itself.
    MainMenu* OpenWithAds(std::initializer_list<std::pair<const char*, const char*>> settings = {}) {
        std::string error;
        // The settings have to be in place before SimulationFromSettings turns them into the
        // network's behaviour on the next line.
        for (auto [key, value] : settings) EXPECT_TRUE(GameSettings::Set(key, value, error)) << error;
        AdsClient::Current().SetSimulation(AdsClient::SimulationFromSettings());
        // This Canvas belongs to the start-up scene, which holds the consent screen; OpenMenu then
        // loads the menu in its place.
        At("Canvas")->GetComponent<UserConsentManager>()->OnClickYes();
        RunFor(0.7);
        return OpenMenu();
    }
    static std::vector<std::string> DrawnBanners() {
        std::vector<std::string> units;
        for (const BannerAd* banner : AdsClient::Current().DrawnBanners()) units.push_back(banner->unit());
        return units;
    }
    static std::string FullScreenUnit() {
        const auto& overlay = AdsClient::Current().overlay();
        // An empty string means that no full-screen ad is up.
        return overlay ? overlay->unit : "";
    }
};

TEST_F(MainMenuAdsTest, TheMenuOpensWithTheSimpleBannerAndItsBannerButtonsSwapIt) {
    struct Case {
        const char* name;
        void (MainMenu::*press)();
        std::vector<std::string> drawn;
    };
    // The rows build on each other: nothing, then the rectangle, then the simple banner again. The
    // whole list of drawn units is compared, so a button that added its banner without removing
    // the other would fail.
    const Case cases[] = {
        {"hide", &MainMenu::hidebanner, {}},
        {"rectangle", &MainMenu::Showrectbanner, {MediationSettings::rectangleAdUnitId}},
        {"banner", &MainMenu::showbanner, {MediationSettings::simpleBannerAdUnitId}},
    };
    // The first menu is opened only to get the ads running. Its banner is then hidden, so the one
    // seen after the second opening must come from that menu's own start.
    OpenWithAds();
    KelvaneAdsHelperClass::HideAllBannerAds();  // as a scene that hid them leaves it
    MainMenu* menu = OpenMenu();
    EXPECT_EQ(DrawnBanners(), std::vector<std::string>{MediationSettings::simpleBannerAdUnitId}) << "the menu's start shows it";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (menu->*c.press)();
        Step();
        EXPECT_EQ(DrawnBanners(), c.drawn);
    }
}

TEST_F(MainMenuAdsTest, TheFirstPlayOfARunAsksForTheSelectionInterstitialLaterOnesForTheOther) {
    MainMenu* menu = OpenWithAds();
    // Both rounds use the same menu. The first Play clears the static isFirstTime flag, which is
    // what sends the second one to the other unit.
    for (const std::string& unit : {MediationSettings::videoInterstial_S_E, MediationSettings::videoInterstial_C_P_F}) {
        SCOPED_TRACE(unit);
        calendar->Advance(std::chrono::minutes(5));  // past the least time between interstitials
        // The previous round ended on the mode panel, so the menu goes back to its home screen
        // before Play is pressed again.
        menu->ShowMainMenu();
        menu->PlayButtonFun();
        Step(1.0 / 60, 2);
        EXPECT_EQ(FullScreenUnit(), unit);
        AdsClient::Current().CloseOverlay();
        // Lets the two-second loading overlay run out before the next round starts.
        RunFor(2.5);
    }
}

struct FreeCoinsCase {
    const char* viewer;  // how the simulated viewer treats the video
    int coinsPaid;
    // GoogleTest finds this function by argument lookup and uses it to print the viewer's name in
    // its messages in place of the raw bytes of the struct.
    friend void PrintTo(const FreeCoinsCase& c, std::ostream* out) { *out << c.viewer; }
};

class FreeCoinsTest : public MainMenuAdsTest, public testing::WithParamInterface<FreeCoinsCase> {};

TEST_P(FreeCoinsTest, TheFreeCoinsVideoPaysTheMenuOnlyWhenWatchedToTheEnd) {
    // A full viewing ends after 2 seconds and an early close comes after 1, so both are over
    // within the 3 seconds run below. The overlay must then have gone by itself in either case,
    // and only the payment differs.
    MainMenu* menu = OpenWithAds({{"adViewer", GetParam().viewer}, {"adVideoSeconds", "2"}, {"adCloseEarlySeconds", "1"}});
    const int before = PlayerPrefs::GetInt(SniperConstants::coins);
    menu->Showrewardvideo();
    Step();
    EXPECT_EQ(FullScreenUnit(), MediationSettings::rewardedAdUnitId);
    RunFor(3);
    EXPECT_EQ(FullScreenUnit(), "");
    EXPECT_EQ(PlayerPrefs::GetInt(SniperConstants::coins) - before, GetParam().coinsPaid);
}

INSTANTIATE_TEST_SUITE_P(Viewers, FreeCoinsTest,
                         testing::Values(FreeCoinsCase{"watch-to-end", MainMenu::kFreeCoins}, FreeCoinsCase{"close-early", 0}),
                         [](const testing::TestParamInfo<FreeCoinsCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the hyphenated viewer strings cannot be used and the
                             // names are chosen by whether coins are paid.
                             return info.param.coinsPaid > 0 ? std::string("Watched") : std::string("ClosedEarly");
                         });

}  // namespace
}  // namespace deadeye
