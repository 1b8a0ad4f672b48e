// The offer's countdown: a hundred frames, then the offer is declined as the mission stands.
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "mission/WatchVideo.h"
#include "platform/ui/Image.h"

namespace deadeye {
namespace {

// Runs the same countdown for both outcomes, the parameter being true for a failed mission. The
// script sits on the display's own offer panel, so it begins when that panel is switched on, and
// declining switches the panel off again.
class WatchVideoTest : public test::MissionFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(WatchVideoTest, AnOfferLeftAHundredFramesIsDeclinedAsTheMissionStands) {
    const bool failed = GetParam();
    StartMission(0, 1);
    // Taken before the offer, so only what the decline pays is compared.
    const int cash = Cash();
    GameObject* offer = hud->doublerewardpanel.get();
    auto* countdown = offer->AddComponent<WatchVideo>();
    countdown->revivalTime = Child(offer, "Ring")->AddComponent<Image>();
    hud->isLevelfail = failed;
    offer->SetActive(true);
    EXPECT_FLOAT_EQ(countdown->revivalTime->fillAmount(), 1);
    Time::timeScale = 0;  // frames, not game time
    // After 99 of the hundred frames the ring holds 1 - 99/100 = 0.01; the next frame ends the
    // offer.
    Step(1.0 / 60, 99);
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_NEAR(countdown->revivalTime->fillAmount(), 0.01, 1e-4);
    Step();
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_EQ(Reported("FL"), failed);
    EXPECT_EQ(Cash() - cash, failed ? 0 : 300);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, WatchVideoTest, ::testing::Bool());

}  // namespace
}  // namespace deadeye
