// The start-up scene: the consent question asked once, the ad network started with the
// answer (or not at all in the run that refused), the next scene loaded behind a whole-number
// percentage, and the one-time skip of the menus for a new player behind the remote switch.
#include <gtest/gtest.h>

#include <optional>

#include "app/MissionLaunch.h"
#include "menus/LoadingProgress.h"
#include "menus/SoundManager.h"
#include "platform/services/ads/AdsClient.h"
#include "platform/ui/Text.h"
#include "services/AdsPlugin.h"
#include "services/AnalyticsLog.h"
#include "services/UserConsentManager.h"
#include "services/WelcomeUser.h"
#include "menus/MenuFixture.h"

namespace deadeye {
namespace {

// Tests start-up both as whole launches and through direct calls. A whole launch stores
// preferences, sets the remote switch, loads the Startup scene and plays frames until the next
// scene is active; the preferences and the switch must be set before the load to affect it. Direct
// calls cover the choice of scene, the percentage text and the welcome panel. The data and sound
// managers outlive scene loads, so some tests count them to catch a second copy.
class StartupFlowTest : public test::MenuFixture {};

// One launch: the stored answer, the button and the switch go in, and the remaining fields are
// what must come out. A null press means that the question must not appear.
struct ConsentCase {
    const char* name;
    std::optional<int> answeredBefore;  // the stored answer of an earlier launch
    const char* press;                  // the consent panel's button pressed, if asked
    bool byPass;
    // These differ for a refusal: one given in this run leaves the network off, while one stored
    // earlier starts it without personalised ads.
    bool adsStarted, personalised;
    int consentStored;
    double nextSceneAfter;  // seconds after the answer, or after the scene's start-up step
    const char* nextScene;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConsentCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

class ConsentTest : public test::MenuFixture, public testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheQuestionIsAskedOnceAndTheAdNetworkStartsWithTheStoredAnswer) {
    const ConsentCase& c = GetParam();
    // Tests whether an answer exists, not its value, so a stored 0 (DeniedBefore) also takes this
    // branch.
    if (c.answeredBefore) PlayerPrefs::SetAll({{"TermsShown", 1}, {"userConsent", *c.answeredBefore}});
    SetByPass(c.byPass);
    Load("Startup");
    RunFor(0.55);
    EXPECT_EQ(Showing("Canvas/TermsPanel"), c.press != nullptr);
    if (c.press) {
        EXPECT_FALSE(AdsClient::Current().initialized()) << "no ads before the answer";
        const std::string press = c.press;
        auto* consent = At("Canvas")->GetComponent<UserConsentManager>();
        if (press == "Yes") consent->OnClickYes();
        else consent->OnClickNo();
        EXPECT_FALSE(Showing("Canvas/TermsPanel"));
        EXPECT_TRUE(Logged(press == "Yes" ? "UserConsent_Accepted" : "UserConsent_Denied"));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("TermsShown"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("userConsent"), c.consentStored);
    EXPECT_EQ(AdsClient::Current().initialized(), c.adsStarted);
    // The consent value is compared only when the network has started, so FirstLaunchDenied skips
    // it.
    if (c.adsStarted) {
        EXPECT_EQ(AdsClient::Current().userConsent(), c.personalised);
    }
    // Brackets the scene change: still Startup 0.1 seconds before the expected time, and changed
    // 0.4 seconds after it. With 5.0 and the 0.55 already played, that is between 5.45 and 5.95
    // seconds after the load.
    RunFor(c.nextSceneAfter - 0.1);
    EXPECT_EQ(ActiveScene(), "Startup");
    RunFor(0.5);
    EXPECT_EQ(ActiveScene(), c.nextScene);
    EXPECT_EQ(AdsClient::Current().initialized(), c.adsStarted) << "the answer holds for the run";
    EXPECT_NE(DataManager::Instance(), nullptr) << "the progress manager survives the scene load";
    EXPECT_NE(SoundManager::Instance(), nullptr);
    EXPECT_NE(AdsPlugin::Instance(), nullptr);
    EXPECT_EQ(FindObjectsOfType<DataManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u) << "the next scene's copy is discarded";
}

// The lambda turns each case's name into part of the test name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Launches, ConsentTest,
    testing::Values(ConsentCase{"FirstLaunchAccepted", std::nullopt, "Yes", true, true, true, 1, 1.0, "GamePlay"},
                    ConsentCase{"FirstLaunchDenied", std::nullopt, "No", false, false, false, 0, 1.0, "MainMenu"},
                    ConsentCase{"AcceptedBefore", 1, nullptr, false, true, true, 1, 5.0, "MainMenu"},
                    ConsentCase{"DeniedBefore", 0, nullptr, false, true, false, 0, 5.0, "MainMenu"}),
    [](const testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

TEST_F(StartupFlowTest, ANewPlayerSkipsTheMenusOnceWhileTheRemoteSwitchAllowsIt) {
    struct Case {
        bool byPass;
        int unlocked;
        int firstTimeStored;
        const char* first;   // the scene of this launch
        const char* second;  // and of the next
    };
    // Only the first row meets all three conditions: switch on, one mission unlocked, FirstTime at
    // 0. Each other row breaks exactly one of them.
    const Case cases[] = {
        {true, 1, 0, "GamePlay", "MainMenu"},
        {false, 1, 0, "MainMenu", "MainMenu"},
        {true, 2, 0, "MainMenu", "MainMenu"},
        {true, 1, 1, "MainMenu", "MainMenu"},
    };
    DataManager* data = StartData();
    ASSERT_NE(data, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.byPass << ", " << c.unlocked << " unlocked, FirstTime "
                                        << c.firstTimeStored);
        // Written again for each row, because choosing a scene can use up the one-time skip.
        PlayerPrefs::SetInt("FirstTime", c.firstTimeStored);
        SetByPass(c.byPass);
        data->dataContainer.totalLevelsUnlocked = c.unlocked;
        EXPECT_EQ(UserConsentManager::ChooseNextScene(), c.first);
        // The same call again with nothing reset: in the first row the answer changes from
        // GamePlay to MainMenu, so the choice itself records that the skip was used.
        EXPECT_EQ(UserConsentManager::ChooseNextScene(), c.second);
    }
}

TEST_F(StartupFlowTest, TheLoadingLabelShowsWholePercentagesFromZeroUpwards) {
    struct Case {
        float progress;
        const char* shown;
    };
    // Fractions are cut, not rounded, so 0.899 gives 89%. As a float 0.9 is stored slightly below
    // its true value, yet it must still give 90%.
    for (const Case& c : {Case{0.f, "0%"}, Case{0.3f, "30%"}, Case{0.899f, "89%"}, Case{0.9f, "90%"}, Case{1.f, "100%"}})
        EXPECT_EQ(LoadingProgress::Percentage(c.progress), c.shown) << c.progress;

    PlayerPrefs::SetAll({{"TermsShown", 1}, {"userConsent", 1}});
    SetByPass(false);
    Load("Startup");
    // Stops shortly before the scene change, so that the label is sampled from its first value.
    RunFor(5.5);
    auto* label = At("Canvas/Loading/Percent")->GetComponent<Text>();
    std::vector<std::string> seen;
    // The scene is checked before each read because the label belongs to Startup. Only changes are
    // recorded, so a text held over several frames counts once.
    while (ActiveScene() == "Startup" && seen.size() < 100) {
        if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
        Step();
    }
    EXPECT_EQ(ActiveScene(), "MainMenu");
    // Three different readings rule out a label that jumps straight from start to end, and make
    // the front() call below valid.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "0%");
    // Starts below zero so that the first reading, 0, passes the comparison.
    int last = -1;
    for (const std::string& text : seen) {
        ASSERT_EQ(text.back(), '%') << text;
        const int value = std::stoi(text);
        // Converting back exposes a fraction: stoi reads "12.5%" as 12, and "12%" would not match
        // the text.
        EXPECT_EQ(std::to_string(value) + "%", text) << "a whole number";
        EXPECT_GE(value, last);
        last = value;
    }
}

TEST_F(StartupFlowTest, AMissionLaunchedAfterTheStartUpSceneKeepsItsManagers) {
    DataManager* data = StartData();
    SoundManager* sound = SoundManager::Instance();
    std::vector<std::string> errors;
    ASSERT_EQ(LaunchMission(world, MissionChoice{0, 1}, errors), LaunchStatus::Started);
    Step();
    // The same pointer shows that the first manager is still the current one; the counts below
    // show that no second copy stayed beside it.
    EXPECT_EQ(DataManager::Instance(), data);
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(FindObjectsOfType<DataManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(data->currentLevelSelected, 1);
}

TEST_F(StartupFlowTest, TheWelcomePanelGreetsWithItsGiftAndSetsTheCoinsFlying) {
    GameObject* panel = GameObject::Create("Welcome");
    // The panel stays inactive while its label and coins are attached, so the greeting that comes
    // with activation finds them in place.
    panel->SetActive(false);
    auto* welcome = panel->AddComponent<WelcomeUser>();
    welcome->welcomeLabel = GameObject::Create("Label", panel->transform())->AddComponent<Text>();
    for (int i = 0; i < 3; ++i) {
        GameObject* coin = GameObject::Create("Coin", panel->transform());
        // Coins start hidden, so finding them active at the end shows that they were switched on.
        coin->SetActive(false);
        welcome->coins.push_back(coin);
    }
    panel->SetActive(true);
    EXPECT_EQ(welcome->welcomeLabel->text, "YOU HAVE BEEN REWARDED A GIFT OF 2000 COINS FOR JOINING THIS GAME");
    welcome->GetReward();
    for (const Ref<GameObject>& coin : welcome->coins) EXPECT_TRUE(coin->activeSelf());
}

}  // namespace
}  // namespace deadeye
