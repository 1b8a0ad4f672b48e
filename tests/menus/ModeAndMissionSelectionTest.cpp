// The mode panel and the mission list of the main menu scene: locks, the chosen mode and
// mission recorded for the gameplay scene, the newly opened mode announced once, and the
// mission map with its badges.
#include <gtest/gtest.h>

#include "data/LevelsData.h"
#include "menus/LevelButtonUIHandler.h"
#include "menus/MenuFixture.h"
#include "menus/MissionSelectionUIHandler.h"
#include "menus/ModeSelectionHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace deadeye {
namespace {

// Drives the mode panel and the mission list inside the real main menu scene and checks what a
// choice leaves behind. The start-up scene is loaded first for its progress manager, then the
// menu; the tests set progress on that manager, open a panel afresh and read locks, texts and
// badges by scene path. The selection ends up both in the manager and in a static of the mission
// controller, and the tests compare the two places.
class ModeAndMissionSelectionTest : public test::MenuFixture {
protected:
    ModeAndMissionSelectionTest() {
        // The pointer is taken before the menu scene loads and used after it, so it relies on the
        // manager outliving that scene change.
        data = StartData();
        Load("MainMenu");
        Step();
    }

    // Shows a panel afresh, as the menu does when it opens it.
    void Open(const std::string& panel) {
        // Switching the panel off first makes the next line a real activation even when the panel
        // is already showing, so its opening code runs again.
        At(panel)->SetActive(false);
        At(panel)->SetActive(true);
        Step();
    }

    // The path must name an existing object that carries a Text. Hidden objects are found as well,
    // so a text can be read without its panel showing.
    std::string TextAt(const std::string& path) const { return At(path)->GetComponent<Text>()->text; }
    static std::string Mission(int i) { return "Canvas/LevelSelection/Map/Content/Mission" + std::to_string(i); }
    const GameStaticDataContainer& Records() const { return *data->allStaticData; }

    DataManager* data = nullptr;
};

TEST_F(ModeAndMissionSelectionTest, AnyModeCanBeChosenButOnlyAnUnlockedOneOffersNext) {
    Open("Canvas/ModePanel");
    EXPECT_FALSE(data->CheckModeLocked(1)) << "opening the panel unlocks the airport missions";
    auto* panel = At("Canvas/ModePanel")->GetComponent<ModeSelectionHandler>();
    // The order alternates between locked and unlocked modes, so the Next button has to change
    // with each click and cannot pass by keeping its state.
    for (int mode : {2, 0, 3, 1}) {
        SCOPED_TRACE(mode);
        panel->OnClick(mode);
        // A locked mode is still recorded as the chosen one; what holds the player back is the
        // hidden Next button.
        EXPECT_EQ(data->selectedMode, mode);
        EXPECT_EQ(Showing("Canvas/ModePanel/NextButton"), mode < 2);
        for (int item = 0; item < 4; ++item) {
            const std::string path = "Canvas/ModePanel/Mode" + std::to_string(item);
            EXPECT_EQ(Showing(path + "/Lock"), item >= 2) << item;
            EXPECT_EQ(Showing(path + "/Selected"), item == mode) << item;
        }
    }
}

TEST_F(ModeAndMissionSelectionTest, ANewlyOpenedSpecialModeIsAnnouncedOnceAndSelected) {
    data->UnlockSpecialMode();
    // Starting from mode 2 shows that the panel itself moves the selection to 3.
    data->selectedMode = 2;
    Open("Canvas/ModePanel");
    EXPECT_TRUE(Showing("Canvas/ModePanel/congratsSpecial"));
    EXPECT_EQ(data->selectedMode, 3);
    EXPECT_FALSE(data->newModeUnlocked);
    EXPECT_TRUE(Showing("Canvas/ModePanel/NextButton")) << "the special mode is unlocked";
    // The announcement is hidden and the mode put back by hand, so anything that shows up on the
    // second visit was done by that visit.
    At("Canvas/ModePanel/congratsSpecial")->SetActive(false);
    data->selectedMode = 2;
    Open("Canvas/ModePanel");
    EXPECT_FALSE(Showing("Canvas/ModePanel/congratsSpecial")) << "a second visit announces nothing";
    EXPECT_EQ(data->selectedMode, 2);
}

TEST_F(ModeAndMissionSelectionTest, TheMapHoldsOneButtonPerMissionOfTheDesignerRecords) {
    const auto& buttons = At("Canvas/LevelSelection")->GetComponent<MissionSelectionUIHandler>()->buttonUIHanadler;
    ASSERT_EQ(buttons.size(), Records().levelData.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        ASSERT_TRUE(buttons[i]) << i;
        // The position in the list doubles as the number in the object's name, which the Mission
        // helper builds its paths from.
        EXPECT_EQ(buttons[i]->gameObject()->name(), "Mission" + std::to_string(i));
    }
}

TEST_F(ModeAndMissionSelectionTest, TheListSelectsTheNewestUnlockedMissionAndLocksTheRest) {
    struct Case {
        int unlocked;
        float contentX;
    };
    // The content moves 300 to the left per mission: 300 - 300 * newest gives 300, 0 and -300 for
    // the indices 0, 1 and 2.
    for (const Case& c : {Case{1, 300.f}, Case{2, 0.f}, Case{3, -300.f}}) {
        SCOPED_TRACE(c.unlocked);
        data->dataContainer.totalLevelsUnlocked = c.unlocked;
        reports.clear();
        Open("Canvas/LevelSelection");
        // The progress is a count while missions are numbered from zero, so a count of 2 makes
        // mission 1 the newest.
        const int newest = c.unlocked - 1;
        // The codes were cleared just before the opening, so this one has to be the first that the
        // list sends.
        EXPECT_EQ(reports.front(), "LS_LD");
        EXPECT_FLOAT_EQ(At("Canvas/LevelSelection/Map/Content")->GetComponent<RectTransform>()->anchoredPosition().x,
                        c.contentX);
        for (int i = 0; i < 3; ++i) {
            const std::string status = TextAt(Mission(i) + "/Status");
            EXPECT_EQ(TextAt(Mission(i) + "/Number"), std::to_string(i + 1));
            // With two missions unlocked, mission 0 reads unlocked and has a badge, mission 1
            // reads selected and glows, and mission 2 reads locked.
            EXPECT_EQ(status, i == newest ? Records().selectedText
                              : i < c.unlocked ? Records().unlockedText
                                               : Records().lockedText) << i;
            EXPECT_EQ(At(Mission(i))->GetComponent<LevelButtonUIHandler>()->locked, i >= c.unlocked);
            EXPECT_EQ(Showing(Mission(i) + "/Badge"), i < newest) << "one badge per completed mission";
            EXPECT_EQ(Showing(Mission(i) + "/Glow"), i == newest);
        }
        EXPECT_EQ(data->currentLevelSelected, newest);
        // The gameplay side starts from this static, so it must agree with the selection held by
        // the progress manager.
        EXPECT_EQ(GameManager::levelNoToStartForTesting, newest);
        EXPECT_EQ(TextAt("Canvas/LevelSelection/LevelName"), Records().levelData[newest]->levelName);
        EXPECT_EQ(TextAt("Canvas/LevelSelection/Target"), Records().levelData[newest]->targetDescription);
        EXPECT_EQ(TextAt("Canvas/LevelSelection/GunName"), Records().gunData[data->SelectedGun()]->GunName);
        EXPECT_TRUE(Showing("Canvas/LevelSelection/PlayButton"));
    }
}

TEST_F(ModeAndMissionSelectionTest, PressingALockedMissionShowsItsTextsButWithholdsPlay) {
    // Opening the list with two missions unlocked selects mission 1, so both presses below move
    // the selection away from it.
    data->dataContainer.totalLevelsUnlocked = 2;
    Open("Canvas/LevelSelection");
    struct Case {
        int mission;
        bool playable;
    };
    // The locked mission is pressed first, so the play button has to disappear and then come back.
    for (const Case& c : {Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(c.mission);
        reports.clear();
        At(Mission(c.mission))->GetComponent<LevelButtonUIHandler>()->OnButtonClick();
        EXPECT_EQ(reports, std::vector<std::string>{"user_select_level" + std::to_string(c.mission)});
        EXPECT_EQ(Showing("Canvas/LevelSelection/PlayButton"), c.playable);
        EXPECT_EQ(data->currentLevelSelected, c.mission);
        EXPECT_EQ(GameManager::levelNoToStartForTesting, c.mission);
        EXPECT_EQ(TextAt("Canvas/LevelSelection/Heading"), Records().levelData[c.mission]->missionHeading);
        // The pressed mission takes the selected text even while it is locked; mission 1, no
        // longer selected, falls back to the unlocked text.
        EXPECT_EQ(TextAt(Mission(c.mission) + "/Status"), Records().selectedText);
        EXPECT_EQ(TextAt(Mission(1) + "/Status"), Records().unlockedText);
        EXPECT_TRUE(Showing(Mission(c.mission) + "/Glow"));
        EXPECT_EQ(data->selectedMode, Records().levelData[c.mission]->modeNo);
    }
}

}  // namespace
}  // namespace deadeye
