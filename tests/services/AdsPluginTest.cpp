// The ad wrapper on the simulated ad network: loading every placement at start, the revival
// video's payout, a video that cannot be shown, and the reload after each full-screen ad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mission/MissionFixture.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/app/GameSettings.h"
#include "platform/services/ManualCalendarClock.h"
#include "platform/services/ads/AdsClient.h"
#include "services/AdsPlugin.h"
#include "services/KelvaneAdsHelperClass.h"
#include "services/MediationSettings.h"

namespace deadeye {
namespace {

// Runs the ad wrapper against a simulated network whose loads take 0.5 s and whose videos last 2
// s, and follows what the game sees: which units are loaded, what covers the screen and what is
// paid. Two clocks are at work: RunFor moves frames, and with them loads and videos, while the
// calendar that spaces out interstitials moves only when a test advances it. An ad can be shown
// only after initiliazePlugin has run and its load has finished. The parameterised suite takes its
// simulation from the game settings instead.
class AdsPluginTest : public test::MissionFixture {
protected:
    AdsPluginTest() {
        AdSimulation simulation;
        simulation.loadLatencySeconds = 0.5;
        simulation.videoSeconds = 2;
        client().SetSimulation(simulation);
        ads = GameObject::Create("Ads")->AddComponent<AdsPlugin>();
        CalendarClock::InstallDefault(calendar);
    }
    // The default clock is set through a static call and would outlast the fixture, so it is taken
    // out here lest later tests read a calendar that stands still.
    ~AdsPluginTest() override { CalendarClock::InstallDefault(nullptr); }
    static AdsClient& client() { return AdsClient::Current(); }
    // Past the least time between two interstitials.
    void PassTheAdDelay() { calendar->Advance(std::chrono::seconds(41)); }
    std::shared_ptr<ManualCalendarClock> calendar = std::make_shared<ManualCalendarClock>(CalendarClock::FromUnixSeconds(1772452800));
    AdsPlugin* ads = nullptr;
};

TEST_F(AdsPluginTest, StartingTheWrapperLoadsEveryPlacementsUnit) {
    ads->initiliazePlugin(false);
    EXPECT_TRUE(Logged("VASK: initiliazePlugin with consent: false"));
    EXPECT_FALSE(KelvaneAdsHelperClass::IsRewardedAvailable()) << "loads take their time";
    RunFor(0.6);
    EXPECT_TRUE(KelvaneAdsHelperClass::IsRewardedAvailable());
    for (const std::string* unit : {&MediationSettings::cpInterstial, &MediationSettings::videoInterstial_C_P_F,
                                    &MediationSettings::videoInterstial_S_E})
        EXPECT_TRUE(client().Interstitial(*unit).isLoaded()) << *unit;
    EXPECT_TRUE(client().Banner(MediationSettings::simpleBannerAdUnitId).isLoaded());
    EXPECT_TRUE(client().Banner(MediationSettings::rectangleAdUnitId).isLoaded());
}

TEST_F(AdsPluginTest, ARevivalVideoWatchedToTheEndRevivesThePlayerAndTheVideoIsLoadedAgain) {
    ads->initiliazePlugin(false);
    StartMission(3, 3);
    RunFor(0.6);
    game->OnPlayerHealthDown();
    RunFor(1.5);
    ASSERT_TRUE(hud->levelFail->activeSelf());
    ASSERT_TRUE(client().overlay().has_value()) << "the failure's interstitial is still up";
    // With the 1.5 s before, 2.1 s have passed since the failure, longer than a 2 s ad, so the
    // interstitial is gone and the rewarded video has the screen to itself.
    RunFor(0.6);
    KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType::Revival);
    EXPECT_FALSE(KelvaneAdsHelperClass::IsRewardedAvailable()) << "a video plays once";
    RunFor(1);
    EXPECT_TRUE(hud->levelFail->activeSelf()) << "nothing is paid before the end";
    // 1 s and 1.2 s make 2.2 s, just past the video's 2 s, so the payout falls between the two
    // checks.
    RunFor(1.2);
    EXPECT_FALSE(hud->levelFail->activeSelf());
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_TRUE(GamePlayUIHandler::revivedOnce);
    RunFor(0.6);
    EXPECT_TRUE(KelvaneAdsHelperClass::IsRewardedAvailable());
}

TEST_F(AdsPluginTest, AnInterstitialIsShownOnceLoadedAndLoadedAgainAfterItCloses) {
    KelvaneAdsHelperClass::ShowVideoAd(false);
    EXPECT_TRUE(Logged("VASK: Interstitial video ad is not ready yet"));
    ads->initiliazePlugin(true);
    RunFor(0.6);
    // Puts the calendar beyond the delay, so that loading alone, not the interval, decides whether
    // the ad is shown.
    PassTheAdDelay();
    KelvaneAdsHelperClass::ShowVideoAd(false);
    ASSERT_TRUE(client().overlay().has_value());
    EXPECT_EQ(client().overlay()->unit, MediationSettings::videoInterstial_C_P_F);
    EXPECT_TRUE(client().overlay()->personalised);
    RunFor(2.1);
    EXPECT_FALSE(client().overlay().has_value());
    RunFor(0.6);
    EXPECT_TRUE(client().Interstitial(MediationSettings::videoInterstial_C_P_F).isLoaded());
}

TEST_F(AdsPluginTest, TheInterstitialBetweenMissionsComesOnlyAfterNextAndOnTheFollowingFrame) {
    ads->initiliazePlugin(false);
    RunFor(0.6);
    GamePlayUIHandler::isNext = false;
    hud->showcpAd();
    Step();
    EXPECT_FALSE(client().overlay().has_value());
    GamePlayUIHandler::isNext = true;
    // The flag is cleared at once but the ad waits for the next frame, so a second call before
    // then would find the flag already down.
    hud->showcpAd();
    EXPECT_FALSE(GamePlayUIHandler::isNext);
    EXPECT_FALSE(client().overlay().has_value());
    Step();
    ASSERT_TRUE(client().overlay().has_value());
    EXPECT_EQ(client().overlay()->unit, MediationSettings::cpInterstial);
}

TEST_F(AdsPluginTest, ADoubleRewardVideoThatCannotBeShownEndsWithTheCompletionPanelAndTheSingleAmounts) {
    // A failed ASSERT inside a helper only returns from that helper; this macro makes the test
    // itself stop as well.
    ASSERT_NO_FATAL_FAILURE(OpenEmptyGamePlayScene());
    MakeHud();
    ads = GameObject::Create("Ads")->AddComponent<AdsPlugin>();
    ads->initiliazePlugin(false);
    StartMission(0, 1);
    RunFor(0.6);
    const int cash = Cash();
    game->OnEliminatenemies();
    RunFor(3.7);
    ASSERT_TRUE(hud->doublerewardpanel->activeSelf());
    KelvaneAdsHelperClass::ShowCpAd();  // an interstitial is up when the player takes the offer
    ASSERT_TRUE(client().overlay().has_value());
    hud->ShowcompleterewardedVideo();
    Step();
    // 300 is the single amount; a video watched to the end brings it to 600 in the table of cases
    // below.
    EXPECT_EQ(Cash() - cash, 300);
    RunFor(1.1);
    EXPECT_TRUE(hud->levelComplete->activeSelf());
}

TEST_F(AdsPluginTest, TwoInterstitialPlacementsLessThanTheDelayApartShowOneAd) {
    ads->initiliazePlugin(false);
    RunFor(0.6);
    KelvaneAdsHelperClass::ShowVideoAd(false);
    ASSERT_TRUE(client().overlay().has_value());
    RunFor(2.1);
    calendar->Advance(std::chrono::seconds(39));
    KelvaneAdsHelperClass::ShowCpAd();
    EXPECT_FALSE(client().overlay().has_value()) << "39 s after the last one";
    // The calendar now stands 39 + 2 = 41 s after the first ad, past the default delay of 40 s.
    // The refused request must not have restarted the interval, or only 2 s would count.
    calendar->Advance(std::chrono::seconds(2));
    KelvaneAdsHelperClass::ShowCpAd();
    ASSERT_TRUE(client().overlay().has_value());
    EXPECT_EQ(client().overlay()->unit, MediationSettings::cpInterstial);
}

struct RewardedCase {
    const char* name;
    const char* viewer;    // the adViewer setting
    const char* fillRate;  // the adFillRate setting
    bool afterFailure;     // a failed mission rather than a completed one
    int extraCash;         // paid by the mission and the video
    bool revived;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // struct's raw bytes.
    friend void PrintTo(const RewardedCase& c, std::ostream* out) { *out << c.name; }
};

class RewardedPathTest : public AdsPluginTest, public ::testing::WithParamInterface<RewardedCase> {
protected:
    RewardedPathTest() {
        std::string error;
        EXPECT_TRUE(GameSettings::Load(ContentLibrary::DefaultRoot() / GameSettings::kFileName, error)) << error;
    }
    ~RewardedPathTest() override { GameSettings::Clear(); }
};

TEST_P(RewardedPathTest, AVideoPaysItsPurposeOnlyWhenWatchedToTheEnd) {
    const RewardedCase& c = GetParam();
    std::string error;
    // Only the first element has to name its type: it deduces a pair of two const char*, and the
    // other braces are converted to that.
    for (auto [key, value] : {std::pair{"adViewer", c.viewer}, {"adFillRate", c.fillRate}, {"adVideoSeconds", "2"},
                              {"adLoadLatencySeconds", "0.5"}})
        ASSERT_TRUE(GameSettings::Set(key, value, error)) << error;
    // Replaces the simulation set by the base fixture. It has to come before initiliazePlugin,
    // which starts the loads under the simulation in force.
    client().SetSimulation(AdsClient::SimulationFromSettings());
    ASSERT_NO_FATAL_FAILURE(OpenEmptyGamePlayScene());
    MakeHud();
    ads = GameObject::Create("Ads")->AddComponent<AdsPlugin>();
    ads->initiliazePlugin(true);
    StartMission(0, 1);
    RunFor(0.6);
    const int cash = Cash();

    if (c.afterFailure) {
        game->OnPlayerHealthDown();
        RunFor(4);  // the failure's interstitial plays out
        hud->ShowfailrewardedVideo();
    } else {
        game->OnEliminatenemies();
        RunFor(3.7);
        // With a fill rate of 0 no video gets loaded, so the test takes up no offer and still
        // expects the completion panel and 300.
        if (c.fillRate == std::string("1")) {
            ASSERT_TRUE(hud->doublerewardpanel->activeSelf());
            hud->ShowcompleterewardedVideo();
        }
    }
    RunFor(3.5);
    EXPECT_EQ(Cash() - cash, c.extraCash);
    // A failure stands unless the video revived the player: RevivalWatched gives true && !true, so
    // both the flag and the panel must be down.
    EXPECT_EQ(hud->isLevelfail, c.afterFailure && !c.revived);
    EXPECT_EQ(hud->levelFail->activeSelf(), c.afterFailure && !c.revived);
    EXPECT_EQ(hud->levelComplete->activeSelf(), !c.afterFailure);
    EXPECT_EQ(GamePlayUIHandler::revivedOnce, c.revived);
}

// The last argument makes each case's name part of the test's name, where GoogleTest accepts
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, RewardedPathTest,
    ::testing::Values(RewardedCase{"DoubleWatched", "watch-to-end", "1", false, 600, false},
                      RewardedCase{"DoubleClosedEarly", "close-early", "1", false, 300, false},
                      RewardedCase{"DoubleNothingLoaded", "watch-to-end", "0", false, 300, false},
                      RewardedCase{"RevivalWatched", "watch-to-end", "1", true, 0, true},
                      RewardedCase{"RevivalClosedEarly", "close-early", "1", true, 0, false},
                      RewardedCase{"RevivalNothingLoaded", "watch-to-end", "0", true, 0, false}),

    [](const ::testing::TestParamInfo<RewardedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadeye
