// The simulated ad network: load outcomes by fill rate and latency, full-screen ads watched to the
// end or closed early, the overlay's close control, refused shows, banners, and events that only
// ever arrive inside a frame.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Time.h"
#include "platform/services/ads/AdsClient.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Drives the ad client frame by frame in a test world, where loads, shows and closes are requested
// by calls and their outcomes come back as events in later frames. Watch writes those events as
// words into one list, so comparing the list checks content and order together. The viewer setting
// decides whether the simulation ends a full-screen ad or waits for CloseOverlay. Waits are
// counted in steps of kFrame and usually run one step past the time in question, so rounding
// cannot hide an outcome.
constexpr double kFrame = 0.1;

class AdsClientTest : public test::TestWorld {
protected:
    // The fixture's latency replaces the one in the given simulation, because LoadAndShow and the
    // tests wait by it. Initialising with true gives the viewer's consent, which is why the
    // overlay reports a personalised ad.
    AdsClient& Client(AdSimulation simulation) {
        simulation.loadLatencySeconds = latency;
        AdsClient& client = world.AddSystem<AdsClient>(simulation);
        client.Initialize(true);
        return client;
    }

    // Records each event of the ad as one word, in arrival order.
    void Watch(FullScreenAd& ad) {
        // Listeners are added and not replaced, so an ad is watched once; a second call would
        // record its events twice.
        ad.onLoaded.AddListener([this] { events.push_back("loaded"); });
        ad.onFailedToLoad.AddListener([this](const AdError& e) { events.push_back("failedToLoad:" + std::to_string(int(e.code))); });
        ad.onOpened.AddListener([this] { events.push_back("opened"); });
        ad.onFailedToShow.AddListener([this](const AdError& e) { events.push_back("failedToShow:" + std::to_string(int(e.code))); });
        ad.onRewardEarned.AddListener([this](const AdReward& r) {
            // The amount is cut to a whole number, so 50 coins read as "reward:coins:50".
            events.push_back("reward:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        });
        ad.onClosed.AddListener([this] { events.push_back("closed"); });
    }

    void LoadAndShow(FullScreenAd& ad) {
        ad.Load();
        RunFor(latency + kFrame, kFrame);
        // A failed assertion leaves only this helper, before Show; the calling test runs on.
        ASSERT_TRUE(ad.isLoaded());
        ad.Show();
    }

    double latency = 0.5;
    std::vector<std::string> events;
};

TEST_F(AdsClientTest, FillRateZeroFailsEveryLoadWithNoFill) {
    AdSimulation simulation;
    simulation.fillRate = 0;
    AdsClient& client = Client(simulation);
    FullScreenAd& rewarded = client.Rewarded("rewarded-unit");
    Watch(rewarded);
    // Each load gets time to fail before the next, since a load requested during another has no
    // outcome of its own.
    for (int attempt = 0; attempt < 3; ++attempt) {
        rewarded.Load();
        RunFor(latency + kFrame, kFrame);
    }
    EXPECT_EQ(events, (std::vector<std::string>(3, "failedToLoad:3")));
    EXPECT_FALSE(rewarded.isLoaded());
    // Back to the starting state, so the ad can be loaded again after a failure.
    EXPECT_EQ(rewarded.state(), AdLoadState::NotLoaded);
}

TEST_F(AdsClientTest, EventsArriveOnlyInsideAFrameAfterTheLatency) {
    AdsClient& client = Client({});
    FullScreenAd& interstitial = client.Interstitial("inter-unit");
    Watch(interstitial);
    interstitial.Load();
    interstitial.Load();  // already loading: no second outcome
    EXPECT_EQ(interstitial.state(), AdLoadState::Loading);
    EXPECT_TRUE(events.empty());
    // 0.4 of the 0.5 seconds: the outcome is not due yet. The two frames further down take it to
    // 0.6.
    RunFor(latency - kFrame, kFrame);
    EXPECT_TRUE(events.empty());
    RunFor(2 * kFrame, kFrame);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});

    interstitial.Show();
    EXPECT_EQ(events.size(), 1u);  // not from inside Show
    // The overlay is up as soon as Show returns, while the opened event waits for the next frame.
    EXPECT_TRUE(client.overlay().has_value());
    Step(kFrame);
    EXPECT_EQ(events.back(), "opened");
}

TEST_F(AdsClientTest, RewardedVideoWatchedToTheEndPaysThenCloses) {
    AdSimulation simulation;
    simulation.viewer = AdViewer::WatchToEnd;
    simulation.videoSeconds = 2;
    simulation.reward = {"coins", 50};
    AdsClient& client = Client(simulation);
    FullScreenAd& rewarded = client.Rewarded("rewarded-unit");
    Watch(rewarded);
    LoadAndShow(rewarded);
    EXPECT_FALSE(rewarded.isLoaded());  // a shown ad is used up
    // Halfway through the 2 second video: still on screen and nothing earned. The run below goes
    // on to 2.5 seconds, past the end.
    RunFor(1.0, kFrame);
    ASSERT_TRUE(client.overlay().has_value());
    EXPECT_EQ(client.overlay()->format, AdFormat::Rewarded);
    EXPECT_EQ(client.overlay()->unit, "rewarded-unit");
    EXPECT_TRUE(client.overlay()->personalised);
    EXPECT_FALSE(client.overlay()->rewardEarned);
    RunFor(1.5, kFrame);
    EXPECT_FALSE(client.overlay().has_value());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "reward:coins:50", "closed"}));
}

struct CloseEarlyCase {
    const char* name;
    double closeAfterSeconds;  // of a 5 s video
    bool paid;
};
// Cases print by name in failure messages.
inline std::ostream& operator<<(std::ostream& out, const CloseEarlyCase& c) { return out << c.name; }

class RewardedVideoClosedByTheViewer : public AdsClientTest, public ::testing::WithParamInterface<CloseEarlyCase> {};

TEST_P(RewardedVideoClosedByTheViewer, PaysOnlyWhenTheVideoPlayedToItsEnd) {
    const CloseEarlyCase& c = GetParam();
    AdSimulation simulation;
    simulation.viewer = AdViewer::CloseEarly;
    simulation.closeEarlySeconds = c.closeAfterSeconds;
    simulation.videoSeconds = 5;
    simulation.reward = {"coins", 50};
    AdsClient& client = Client(simulation);
    FullScreenAd& rewarded = client.Rewarded("rewarded-unit");
    Watch(rewarded);
    LoadAndShow(rewarded);
    // Long enough for the latest case, a close at 6 seconds, to be over.
    RunFor(8, kFrame);
    EXPECT_FALSE(client.overlay().has_value());
    if (c.paid) {
        EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "reward:coins:50", "closed"}));
    } else {
        EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    }
}

// The boundary is the end itself: closing at 4.8 of 5 seconds earns nothing, closing at 5 pays.
// The last argument takes each test's name from its case, so the names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Viewers, RewardedVideoClosedByTheViewer,
                         ::testing::Values(CloseEarlyCase{"Early", 1, false}, CloseEarlyCase{"JustBeforeTheEnd", 4.8, false},
                                           CloseEarlyCase{"AtTheEnd", 5, true}, CloseEarlyCase{"AfterTheEnd", 6, true}),
                         [](const ::testing::TestParamInfo<CloseEarlyCase>& info) { return std::string(info.param.name); });

TEST_F(AdsClientTest, CloseControlEndsTheAdAndPaysOnlyOnceTheVideoHasPlayed) {
    AdSimulation simulation;
    simulation.viewer = AdViewer::Manual;
    simulation.videoSeconds = 3;
    AdsClient& client = Client(simulation);
    FullScreenAd& rewarded = client.Rewarded("rewarded-unit");
    Watch(rewarded);

    LoadAndShow(rewarded);
    // Well past the 3 second video. The reward comes at its end, but the ad stays up until it is
    // closed.
    RunFor(10, kFrame);
    EXPECT_TRUE(client.overlay().has_value());  // the viewer has not closed it
    EXPECT_TRUE(client.overlay()->rewardEarned);
    client.CloseOverlay();
    Step(kFrame);
    // This test sets no reward, so the one coin is the simulation's default.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "reward:coins:1", "closed"}));

    events.clear();
    // Showing used up the first ad, so the same object is loaded again for the second round.
    LoadAndShow(rewarded);
    RunFor(1, kFrame);
    client.CloseOverlay();
    // Closing twice must still give a single closed event.
    client.CloseOverlay();
    // Runs past the moment the video would have ended, so a late reward would turn up in the list.
    RunFor(5, kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST_F(AdsClientTest, ShowsWithoutALoadedAdOrOverAnotherAdAreRefused) {
    AdSimulation simulation;
    simulation.viewer = AdViewer::Manual;
    AdsClient& client = Client(simulation);
    FullScreenAd& first = client.Interstitial("a");
    FullScreenAd& second = client.Rewarded("b");
    // Only the second ad is watched, so events of the first do not mix into the list.
    Watch(second);
    second.Show();
    Step(kFrame);
    EXPECT_EQ(events, std::vector<std::string>{"failedToShow:4"});

    second.Load();
    first.Load();
    RunFor(latency + kFrame, kFrame);
    first.Show();
    // The first ad holds the screen, so this show is refused with code 5, unlike the 4 given above
    // for an ad that was not loaded.
    second.Show();
    Step(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"failedToShow:4", "loaded", "failedToShow:5"}));
    EXPECT_EQ(client.overlay()->unit, "a");
    EXPECT_TRUE(second.isLoaded());  // a refused show keeps the ad
}

TEST_F(AdsClientTest, LoadsBeforeInitialisationOrWithoutAUnitFail) {
    // Added directly and not through Client, which would have initialised it.
    AdsClient& client = world.AddSystem<AdsClient>(AdSimulation{});
    FullScreenAd& early = client.Interstitial("unit");
    Watch(early);
    early.Load();
    Step(kFrame);
    bool initialised = false;
    client.Initialize(false, [&] { initialised = true; });
    // The callback keeps the same rule as the ad events: it is not called from inside Initialize
    // but in the next frame.
    EXPECT_FALSE(initialised);
    Step(kFrame);
    EXPECT_TRUE(initialised);
    FullScreenAd& unnamed = client.Interstitial("");
    Watch(unnamed);
    unnamed.Load();
    Step(kFrame);
    // In the order of the loads: code 2 before initialisation, code 1 without a unit.
    EXPECT_EQ(events, (std::vector<std::string>{"failedToLoad:2", "failedToLoad:1"}));
    EXPECT_FALSE(client.userConsent());
}

TEST_F(AdsClientTest, BannersAreDrawnWhenLoadedAndShownAndKeepTheirAdThroughAFailedReload) {
    AdsClient& client = Client({});
    BannerAd& top = client.Banner("banner-unit");
    BannerAd& rectangle = client.Banner("rect-unit");
    int loads = 0, failures = 0;
    top.onLoaded.AddListener([&] { ++loads; });
    top.onFailedToLoad.AddListener([&](const AdError&) { ++failures; });

    top.Load(AdSize::Banner(), AdPosition::Top);
    rectangle.Load(AdSize::MediumRectangle(), AdPosition::BottomLeft);
    EXPECT_TRUE(client.DrawnBanners().empty());
    RunFor(latency + kFrame, kFrame);
    EXPECT_EQ(loads, 1);
    // Neither banner was told to show, so a loaded banner is drawn unless it has been hidden.
    ASSERT_EQ(client.DrawnBanners().size(), 2u);
    rectangle.Hide();
    ASSERT_EQ(client.DrawnBanners().size(), 1u);
    EXPECT_EQ(client.DrawnBanners()[0]->unit(), "banner-unit");
    EXPECT_EQ(client.DrawnBanners()[0]->size(), AdSize::Banner());
    // Comes back without a new load, so hiding had kept its ad.
    rectangle.Show();
    EXPECT_EQ(client.DrawnBanners().size(), 2u);

    // A copy of the current settings with only the fill rate changed, so the latency still fits
    // the wait below.
    AdSimulation noFill = client.simulation();
    noFill.fillRate = 0;
    client.SetSimulation(noFill);
    top.Load(AdSize::FullWidth(), AdPosition::Bottom);
    RunFor(latency + kFrame, kFrame);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(top.drawn());
    // The new position holds although the reload failed; only the ad itself is the earlier one.
    EXPECT_EQ(top.position(), AdPosition::Bottom);
}

TEST_F(AdsClientTest, SameSeedGivesTheSameFillOutcomes) {
    // Each call builds its own world and client with the same settings, so the seed is the only
    // thing that differs between runs.
    auto outcomes = [](std::uint64_t seed) {
        World run;
        AdSimulation simulation;
        simulation.fillRate = 0.5;
        simulation.seed = seed;
        // With no latency, the one frame after each load is enough to settle it.
        simulation.loadLatencySeconds = 0;
        AdsClient& client = run.AddSystem<AdsClient>(simulation);
        client.Initialize(true);
        std::string seen;
        FullScreenAd& ad = client.Interstitial("u");
        ad.onLoaded.AddListener([&] { seen += '1'; });
        ad.onFailedToLoad.AddListener([&](const AdError&) { seen += '0'; });
        for (int i = 0; i < 40; ++i) {
            ad.Load();
            run.Step(kFrame);
            if (ad.isLoaded()) {
                // Showing uses up the ad and closing clears the screen, so the next pass starts
                // with a new load.
                ad.Show();
                client.CloseOverlay();
            }
        }
        return seen;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(first, outcomes(7));
    // Both outcomes must occur in the 40 loads; otherwise two equal strings would say nothing
    // about the seed.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

// Idle frames may pass the client by while no ad is on screen, but none at or after the
// moment an event it owes falls due.
TEST_F(AdsClientTest, RestsWhileNoAdShowsAndWakesWhenAnEventFallsDue) {
    AdsClient& client = Client(AdSimulation{});
    FullScreenAd& rewarded = client.Rewarded("rewarded-unit");
    Watch(rewarded);
    const auto wake = [&] {
        // A fresh object for each call, so the time read back is not mixed with that of an earlier
        // call.
        WakeTimes times;
        client.AddWakeTimes(times);
        return times.realTime;
    };
    Step(kFrame);
    EXPECT_TRUE(client.Quiescent());
    EXPECT_EQ(wake(), std::numeric_limits<double>::infinity()) << "nothing owed";
    rewarded.Load();
    // A pending load does not keep the client busy; its wake time makes sure that the outcome is
    // not slept through.
    EXPECT_TRUE(client.Quiescent());
    // No frame has passed since Load, so the current real time is still the moment the load began.
    EXPECT_DOUBLE_EQ(wake(), Time::realtimeSinceStartup + latency) << "the load's outcome";
    RunFor(latency + kFrame, kFrame);
    ASSERT_EQ(events, (std::vector<std::string>{"loaded"}));
    rewarded.Show();
    Step(kFrame);
    EXPECT_FALSE(client.Quiescent()) << "the video counts its seconds every frame";
}

}  // namespace
}  // namespace deadeye
