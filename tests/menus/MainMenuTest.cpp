// The main menu scene: the screen it lands on, back navigation, the Play flow up to the mode
// panel, modes without a mission list going straight to the gameplay load, the free rewards
// and the one-time intro.
#include <gtest/gtest.h>

#include "data/SniperConstants.h"
#include "menus/MainMenu.h"
#include "menus/MenuFixture.h"

namespace deadeye {
namespace {

const char* const kScreens[] = {"Canvas/Home", "Canvas/LevelSelection", "Canvas/Store", "Canvas/Upgrade",
                                "Canvas/Settings", "Canvas/Rifles"};

class MainMenuTest : public test::MenuFixture {
protected:
    MainMenuTest() { data = StartData(); }

    // Loads the menu; `before` runs after the load and before the menu's first frame.
    MainMenu* OpenMenu(const std::function<void(MainMenu&)>& before = {}) {
        Load("MainMenu");
        MainMenu* menu = At("Canvas")->GetComponent<MainMenu>();
        if (before) before(*menu);
        Step();
        return menu;
    }

    // The one switchable screen showing ("" for none); fails when more than one shows.
    std::string ScreenShown() const {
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
        const bool storeRule = std::string(c.screen) == "Canvas/Store";
        EXPECT_EQ(Showing("Canvas/Store/Tutorial"), storeRule) << "the store tutorial comes with the store landing";
        if (!storeRule) {
            EXPECT_FALSE(MainMenu::showGunForCustomization) << "the request is consumed";
            EXPECT_FALSE(data->showLevelSelection && !c.customization) << "the request is consumed";
        }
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
    const Case cases[] = {
        {&MainMenu::ShowStoreSelection, "storeSelection", "Canvas/Home"},
        {&MainMenu::ShowLevelection, "levelSelection", ""},
        {&MainMenu::ShowGunUpgrade, "gunUpgrade", "Canvas/Store"},
        {&MainMenu::ShowSetttingScreen, "settingScreen", "Canvas/Home"},
        {&MainMenu::ShowGunSelection, "gunSelection", "Canvas/Home"},
    };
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
        data->selectedMode = mode;
        menu->ShowLevelection();
        const bool list = mode < 2;
        EXPECT_EQ(ScreenShown(), list ? "Canvas/LevelSelection" : "");
        EXPECT_EQ(Showing("Canvas/Loading"), !list);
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
    menu->GiveReward();
    EXPECT_EQ(PlayerPrefs::GetInt(SniperConstants::coins), before + 2050);
}

TEST_F(MainMenuTest, TheIntroShowsOnTheFirstVisitOnlyAndNeverOnceThreeMissionsAreOpen) {
    struct Case {
        int stored, unlocked;
        bool shown;
    };
    for (const Case& c : {Case{0, 1, true}, Case{0, 2, true}, Case{1, 2, false}, Case{0, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", " << c.unlocked << " unlocked");
        PlayerPrefs::SetInt("MainMenuIntro", c.stored);
        data->dataContainer.totalLevelsUnlocked = c.unlocked;
        OpenMenu();
        EXPECT_EQ(Showing("Canvas/Home/Intro"), c.shown);
        EXPECT_EQ(Showing("Canvas/Home/Hero"), !c.shown) << "the hero takes the intro's place";
        EXPECT_EQ(PlayerPrefs::GetInt("MainMenuIntro"), 1);
    }
    OpenMenu();
    EXPECT_FALSE(Showing("Canvas/Home/Intro")) << "the next visit";
}

}  // namespace
}  // namespace deadeye
