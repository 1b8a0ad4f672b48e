// The ad panels over the game: banners at their sizes and places, and a full-screen ad that takes
// every pointer until its close control ends it.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/services/ads/AdsClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdDisplay.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Checks that the state of the ads held by AdsClient turns into the right panels on screen. The
// fixture fixes the screen at 1280 by 720, sets up simulated ads and attaches the display; a test
// then changes an ad and steps frames so that the panels can catch up. Panels are found by their
// path in the scene, and clicks go through a scripted input source, so they take the game's own
// input route. The placement arithmetic is tested apart, without a world.
class AdDisplayTest : public test::TestWorld {
protected:
    AdDisplayTest() {
        Screen::SetResolution(1280, 720, false);
        AdSimulation simulation;
        // Loads finish after 0.1 s, so a RunFor(0.2) covers the load and leaves frames for the
        // panel to appear.
        simulation.loadLatencySeconds = 0.1;
        simulation.viewer = AdViewer::Manual;
        AdsClient::Current().SetSimulation(simulation);
        AdsClient::Current().Initialize(false);
        display = &AdDisplay::Attach(GameObject::Create("Ads"));
    }
    // Queues a press and a release, steps until the source has handed out both, then runs one more
    // frame so that what the click set off is done before the caller checks it.
    void Click(const Vector2& at) {
        input.PointerDown(at);
        input.PointerUp(at);
        while (!input.idle()) Step();
        Step();
    }
    AdDisplay* display = nullptr;
    ScriptedInputSource& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
};

TEST(AdDisplayPlacement, BannersSitAtTheirPlaceAndGrowWithTheScreen) {
    struct Case {
        AdSize size;
        AdPosition position;
        float width, height;
        Rect expected;
    };
    // Rectangles are measured from the bottom left corner. At 1920 by 1080 the 320 by 50 banner
    // grows 1.5 times to 480 by 75, so x is (1920 - 480) / 2 = 720 and y is 1080 - 75 = 1005. On
    // the 200 by 100 screen the height is held to 100 and x is (200 - 150) / 2 = 25.
    const Case cases[] = {
        {AdSize::Banner(), AdPosition::Top, 1280, 720, {480, 670, 320, 50}},
        {AdSize::MediumRectangle(), AdPosition::BottomLeft, 1280, 720, {0, 0, 300, 250}},
        {AdSize::Banner(), AdPosition::Top, 1920, 1080, {720, 1005, 480, 75}},
        {AdSize::FullWidth(), AdPosition::Bottom, 1280, 720, {0, 0, 1280, 50}},
        {AdSize::MediumRectangle(), AdPosition::TopRight, 1280, 720, {980, 470, 300, 250}},
        {AdSize::MediumRectangle(), AdPosition::Center, 200, 100, {25, 0, 150, 100}},
    };
    for (const Case& c : cases) {
        const Rect r = AdDisplay::BannerRect(c.size, c.position, c.width, c.height);
        EXPECT_EQ(std::vector<float>({r.x, r.y, r.width, r.height}),
                  std::vector<float>({c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.size.width << "x" << c.size.height << " at " << static_cast<int>(c.position) << " on " << c.width << "x" << c.height;
    }
}

TEST_F(AdDisplayTest, AShownBannerIsDrawnWhereItSitsAndAHiddenOneIsNot) {
    BannerAd& banner = AdsClient::Current().Banner("banner");
    banner.Load(AdSize::Banner(), AdPosition::Top);
    RunFor(0.2);
    GameObject* panel = GameObject::Find("Ads/AdCanvas/Banners/Banner banner");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    const Rect drawn = panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(std::vector<float>({drawn.x, drawn.y, drawn.width, drawn.height}), std::vector<float>({480, 670, 320, 50}));
    banner.Hide();
    // Hide changes the ad at once, but its panel follows on the next frame.
    Step();
    EXPECT_FALSE(panel->activeInHierarchy());
}

TEST_F(AdDisplayTest, PanelsRestWhileTheyShowWhatTheAdsDrawAndFollowEachChange) {
    BannerAd& banner = AdsClient::Current().Banner("banner");
    banner.Load(AdSize::Banner(), AdPosition::Top);
    RunFor(0.2);
    GameObject* panel = GameObject::Find("Ads/AdCanvas/Banners/Banner banner");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    EXPECT_TRUE(display->AtRest());
    const auto placed = [&] {
        const Rect r = panel->GetComponent<RectTransform>()->ScreenRect();
        return std::vector<float>({r.x, r.y, r.width, r.height});
    };
    Screen::SetResolution(1920, 1080, false);
    // No frame has run since the change, so AtRest has to notice it by itself, before any update
    // of the panels.
    EXPECT_FALSE(display->AtRest()) << "a larger screen moves the banner";
    Step();
    EXPECT_TRUE(display->AtRest());
    EXPECT_EQ(placed(), std::vector<float>({720, 1005, 480, 75}));
    banner.Hide();
    EXPECT_FALSE(display->AtRest()) << "a hidden banner";
    Step();
    EXPECT_TRUE(display->AtRest());
    EXPECT_FALSE(panel->activeInHierarchy());
    Screen::SetResolution(1280, 720, false);
}

TEST_F(AdDisplayTest, AFullScreenAdTakesEveryPointerUntilItsCloseControlEndsIt) {
    auto* canvas = GameObject::Create("Game")->AddComponent<Canvas>();
    GameObject* buttonObject = GameObject::Create("Play", canvas->transform());
    buttonObject->AddComponent<RectTransform>()->set_sizeDelta(Vector2(200, 100));
    buttonObject->AddComponent<Image>();
    int clicks = 0;
    buttonObject->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    const Vector2 play(640, 360);
    // This first click proves that the button answers at this point; without it, an unchanged
    // count under the ad would prove nothing.
    Click(play);
    ASSERT_EQ(clicks, 1);

    FullScreenAd& ad = AdsClient::Current().Interstitial("interstitial");
    bool closed = false;
    ad.onClosed.AddListener([&] { closed = true; });
    ad.Load();
    RunFor(0.2);
    ad.Show();
    Step();
    GameObject* panel = GameObject::Find("Ads/AdCanvas/FullScreenAd");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    Click(play);
    EXPECT_EQ(clicks, 1) << "the game's button lies under the ad";

    const Rect close = GameObject::Find("Ads/AdCanvas/FullScreenAd/Close")->GetComponent<RectTransform>()->ScreenRect();
    Click(close.center());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(AdsClient::Current().overlay().has_value());
    EXPECT_FALSE(panel->activeInHierarchy());
    Click(play);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace deadeye
