// Revivals on the game's own layouts, played through the failure panel's button: the barracks
// mission gives the player his health back; the meeting mission, lost to the fleeing target,
// puts its stand-ins in place of the guards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MissionLaunch.h"
#include "enemies/AttackPlayerScript.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "scenarios/PanelPlayFixture.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

class MissionRevivalRunTest : public test::PanelPlayFixture {
protected:
    // Launches the mission and presses the objective's start.
    void Start(int mission) {
        std::vector<std::string> errors;
        ASSERT_EQ(LaunchMission(world, MissionChoice{0, mission}, errors), LaunchStatus::Started);
        RunUntil("Canvas/objective/parent/StartButton", 10);
        Press("Canvas/objective/parent/StartButton");
    }
    // From the failure panel's reason to a watched revival video.
    void Revive(const std::string& reason) {
        RunUntil("Canvas/levelFail", 3);
        EXPECT_TRUE(Showing("Canvas/levelFail/Reason/" + reason));
        RunUntil("Canvas/levelFail/Failed", 4);
        RunFor(5);  // the failure's interstitial plays out first
        Press("Canvas/levelFail/Failed/Revive");
        RunFor(5.5);
        EXPECT_FALSE(Showing("Canvas/levelFail"));
        EXPECT_FALSE(GamePlayUIHandler::Instance()->isLevelfail);
    }
};

TEST_F(MissionRevivalRunTest, OnTheBarracksMissionTheRevivedPlayerHasHisFullHealthAgain) {
    Start(4);
    PlayerHealthManager* health = PlayerHealthManager::ins.get();
    ASSERT_NE(health, nullptr);
    health->TakeDamage(500);
    Revive("Killed");
    EXPECT_FLOAT_EQ(health->m_Health, health->totalHealth);
    health->TakeDamage(10);
    EXPECT_FLOAT_EQ(health->m_Health, health->totalHealth - 10) << "hits count again from full health";
}

TEST_F(MissionRevivalRunTest, OnTheMeetingMissionTheEscapedTargetsStandInsReplaceTheGuards) {
    Start(5);
    // The guards fall before the target gets away, so the loss is his escape.
    for (const char* guard : {"Level5/Guard1", "Level5/Guard2"})
        GameObject::Find(guard)->GetComponent<EnemyHealthManager>()->ApplyDamage(100, true);
    GameObject* target = GameObject::Find("Level5/Target");
    ASSERT_NE(target, nullptr);
    target->GetComponent<AttackPlayerScript>()->BulletFired();
    RunUntil("Canvas/levelFail", 60);
    EXPECT_FALSE(target->activeSelf()) << "the escaped target leaves the scene";
    const int remaining = GameManager::Instance()->currentRemaingEnemies;
    Revive("Escaped");
    for (const char* standIn : {"Level5/Enemydummy", "Level5/Meetmandummy", "Level5/Guard1dummy", "Level5/Guard2dummy"})
        EXPECT_TRUE(Showing(standIn)) << standIn;
    EXPECT_FALSE(Showing("Level5/Guard1"));
    EXPECT_FALSE(Showing("Level5/Guard2"));
    EXPECT_EQ(GameManager::Instance()->currentRemaingEnemies, remaining) << "the count to kill is left as it was";
}

}  // namespace
}  // namespace deadeye
