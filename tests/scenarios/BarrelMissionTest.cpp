// The fuel depot on the game's own layout: the bot wins it by blowing each squad up with its
// barrel, never shooting a soldier; shooting a squad man by man loses it and the other squad
// reacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MissionLaunch.h"
#include "enemies/AttackPlayerScript.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/FreshDataWorld.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"
#include "weapon/Gun.h"

namespace deadeye {
namespace {

// The same mission number is passed as text on the command line in the first test, and the
// "Level2/" path in Soldier() goes with it.
constexpr int kDepot = 2;

class BarrelMissionTest : public test::FreshDataWorld {
protected:
    // Gives null when the object is not found or has no health manager.
    static EnemyHealthManager* Soldier(const std::string& name) {
        GameObject* soldier = GameObject::Find("Level2/" + name);
        return soldier ? soldier->GetComponent<EnemyHealthManager>() : nullptr;
    }

    // Fires the rifle at a soldier's head.
    static void ShootHead(Gun& rifle, const EnemyHealthManager& soldier) {
        // The shot follows the rifle's camera, so that is what gets turned. With several colliders
        // tagged "Head" the last one wins, and with none the rifle fires wherever it already
        // points.
        for (Collider* collider : soldier.GetComponentsInChildren<Collider>())
            if (collider->CompareTag("Head")) rifle.NormalCamera->transform()->LookAt(collider->bounds().center);
        rifle.Shoot();
    }
};

TEST_F(BarrelMissionTest, TheBotBlowsUpBothSquadsWithTheirBarrelsAndWinsFromTheCommandLine) {
    test::TempFolder data;
    // The game runs as a separate process with an empty data folder of its own, so no saved
    // progress or cash affects the result, and the fixed seed keeps the bot's run repeatable.
    const auto run = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mode", "0", "--mission", "2",
                                       "--bot", "--seed", "1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("bot fires at BarrelYard"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bot fires at BarrelRoof"), std::string::npos) << run.output;
    for (const char* squad : {"fires at YardGuard", "fires at RoofGuard"})
        EXPECT_EQ(run.output.find(squad), std::string::npos) << "no soldier is shot on his own: " << run.output;
    // One shot for each barrel makes two, and soldiers felled by a blast do not add to the kill
    // count, so a win with 0 kills is expected.
    EXPECT_NE(run.output.find("outcome: success after 0 kills and 2 shots"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("pay: 400 cash, 30 coins"), std::string::npos) << run.output;
}

TEST_F(BarrelMissionTest, ShootingTheYardSquadManByManLosesTheMissionAndTheRoofSquadReacts) {
    std::vector<std::string> errors;
    ASSERT_EQ(LaunchMission(world, MissionChoice{0, kDepot}, errors), LaunchStatus::Started);
    // A few frames pass first so that the mission is running before its rifle is looked up.
    Step(1.0 / 60, 3);
    Gun* rifle = FindObjectOfType<Gun>();
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(rifle->NormalCamera);
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    // Kept from before the first shot, to show at the end that a lost mission pays nothing.
    const int cash = PlayerPrefs::GetInt("cash");

    const char* yard[] = {"YardGuardA", "YardGuardB", "YardGuardC"};
    for (const char* name : yard) {
        SCOPED_TRACE(name);
        // Checked before each shot, so the mission must still be open after the first and the
        // second soldier have fallen.
        EXPECT_FALSE(hud->isLevelfail) << "lost only once the last of the squad falls";
        EnemyHealthManager* soldier = Soldier(name);
        ASSERT_NE(soldier, nullptr);
        ShootHead(*rifle, *soldier);
        EXPECT_TRUE(soldier->isDead());
        // Forty frames, about two thirds of a second, pass between shots, and again after the last
        // one before the loss is checked.
        Step(1.0 / 60, 40);
    }
    EXPECT_TRUE(hud->isLevelfail);
    // This flag is set on a loss too, so it says that the mission has ended, not that it was won.
    EXPECT_TRUE(GameManager::Instance()->isCompleted);
    for (const char* name : {"RoofGuardA", "RoofGuardB", "RoofGuardC"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Soldier(name)->isDead()) << "the roof squad is untouched";
        // This flag serves as the sign that a soldier has reacted to the attack on the other
        // squad.
        EXPECT_TRUE(Soldier(name)->GetComponent<AttackPlayerScript>()->canNotRunitAgain) << "and reacts";
    }
    // The panel is given three seconds to appear. Five more then show that no win or payment
    // follows the loss.
    RunFor(3);
    EXPECT_TRUE(hud->levelFail->activeInHierarchy());
    RunFor(5);
    EXPECT_FALSE(hud->isLevelComplete);
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), cash);
}

}  // namespace
}  // namespace deadeye
