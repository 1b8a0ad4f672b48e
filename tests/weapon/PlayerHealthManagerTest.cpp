// The player's health: one death report, the crack flash and its bar refresh, revival.
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsPlugin.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

// Hits the player's health component directly and watches three results: the health itself, the
// fill of its bar and the failure reports collected by the mission fixture. The constructor starts
// a mission, wires a hidden crack image and a bar to the component, and runs a frame before a test
// begins. Tests then mix TakeDamage calls with RunFor, since the crack flash takes time while the
// damage counts at once.
class PlayerHealthManagerTest : public test::MissionFixture {
protected:
    PlayerHealthManagerTest() {
        StartMission(4, 3);
        GameObject* object = GameObject::Create("Player");
        health = object->AddComponent<PlayerHealthManager>();
        health->crackImage = Child(object, "Crack", false);
        bar = Child(object, "Bar")->AddComponent<Image>();
        health->healthBar = bar;
        Step();
        // Drops whatever the set-up reported, so that Failures() counts from the test's own first
        // hit.
        reports.clear();
    }
    int Failures() const { return static_cast<int>(std::count(reports.begin(), reports.end(), "FL")); }

    PlayerHealthManager* health = nullptr;
    Image* bar = nullptr;
};

TEST_F(PlayerHealthManagerTest, TenOrdinaryHitsKillThePlayerAndReportTheDeathOnce) {
    EXPECT_EQ(PlayerHealthManager::ins.get(), health);
    for (int hit = 1; hit <= 12; ++hit) {
        health->TakeDamage(10);
        // Longer than the 0.2 s flash, so each hit finds the previous flash over. Hits 11 and 12
        // strike a player already at zero and must not report again.
        RunFor(0.25);
        EXPECT_EQ(Failures(), hit >= 10 ? 1 : 0) << hit;
    }
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_TRUE(game->isCompleted);
}

TEST_F(PlayerHealthManagerTest, ALethalHitOnAWoundedPlayerReportsOnce) {
    health->m_Health = 30;
    health->TakeDamage(500);
    // No frame runs between the two hits, so the single report can't depend on a later update.
    health->TakeDamage(500);
    EXPECT_EQ(Failures(), 1);
}

TEST_F(PlayerHealthManagerTest, HitsDuringTheFlashLowerTheHealthButTheBarWaitsForTheNextFlash) {
    health->TakeDamage(10);
    EXPECT_TRUE(health->crackImage->activeSelf());
    RunFor(0.1);
    health->TakeDamage(10);
    EXPECT_FLOAT_EQ(health->m_Health, 80);
    // Health has gone 100, 90, 80, but the bar still shows the 90 of the hit that began the flash.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
    RunFor(0.15);
    EXPECT_FALSE(health->crackImage->activeSelf()) << "one flash of 0.2 s";
    health->TakeDamage(10);
    // The third hit leaves 70, and the bar jumps from 0.9 to 0.7, catching up on the hit it
    // skipped.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.7f);
}

TEST_F(PlayerHealthManagerTest, ADeathAfterTheMissionIsCompleteReportsNothing) {
    hud->isLevelComplete = true;
    health->TakeDamage(500);
    EXPECT_EQ(Failures(), 0);
    EXPECT_FALSE(hud->isLevelfail);
}

TEST_F(PlayerHealthManagerTest, RevivalRefillsTheBarAndHitsCountFromFullHealthAgain) {
    health->TakeDamage(500);
    health->OnWatchRewardedVideo();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    // Lets the flash of the lethal hit run out before the next hit.
    RunFor(0.3);
    health->TakeDamage(10);
    EXPECT_FLOAT_EQ(health->m_Health, 90);
}

TEST_F(PlayerHealthManagerTest, TheLowHealthOfferRestoresFullHealthOnceAVideoPaysIt) {
    hud->rewardedVideo = Child(hud->gameObject(), "rewardedVideo", false);
    hud->rewardedDetail = Child(hud->gameObject(), "Detail")->AddComponent<Text>();
    struct LoadedAds : AdsPlugin {
        // Reports a video as ready, whatever the placement asked for, so the offer can open.
        bool IsRewardedLoaded(const std::string&) const override { return true; }
    };
    GameObject::Create("Ads")->AddComponent<LoadedAds>();
    health->m_Health = 20;
    health->ShowRewardedPanel();
    EXPECT_TRUE(hud->rewardedVideo->activeSelf());
    EXPECT_EQ(hud->rewardedDetail->text, "YOUR HEALTH IS LOW WATCH A REWARDED VIDEO TO CONTINUE FROM HERE");
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    // The offer has frozen the game, so the reward, the refilled bar and the normal time scale are
    // checked without running a frame.
    hud->WatchVideo();
    EXPECT_FLOAT_EQ(health->m_Health, health->totalHealth);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace deadeye
