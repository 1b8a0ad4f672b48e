// The convoy on the game's own layout: the bot blows up the truck once the jeep of our own men
// has fallen back out of the fuel tank's blast; the tank shot at once takes the jeep too and
// loses; the checkpoint's fuel dump stops the jeep and the escort but not the truck; left
// alone, the convoy gets away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MissionBot.h"
#include "app/MissionLaunch.h"
#include "app/MissionRun.h"
#include "data/SniperConstants.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/FreshDataWorld.h"
#include "support/ProcessRunner.h"
#include "support/LeftSideObjective.h"
#include "support/TempFolder.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/Gun.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

constexpr int kConvoy = 8;

class ConvoyMissionTest : public test::FreshDataWorld {
protected:
    // The method returns void because gtest's ASSERT macros can only be used in a function that
    // returns nothing. Tests call it first, since the helpers below read the rifle and tank it
    // looks up.
    void Launch() {
        std::vector<std::string> errors;
        ASSERT_EQ(LaunchMission(world, MissionChoice{0, kConvoy}, errors), LaunchStatus::Started);
        Step(1.0 / 60, 3);
        // The extra frame is run only when the helper reports that it started the mission from the
        // left side objective.
        if (test::StartFromLeftSideObjective()) Step(1.0 / 60, 1);
        rifle = FindObjectOfType<Gun>();
        ASSERT_NE(rifle, nullptr);
        ASSERT_TRUE(rifle->NormalCamera);
        hud = GamePlayUIHandler::Instance();
        tank = GameObject::Find("Level8/Truck/FuelTank")->GetComponent<BarrelExplosionScript>();
        ASSERT_NE(tank, nullptr);
    }

    static GameObject* Named(const char* name) { return GameObject::Find(std::string("Level8/") + name); }
    // A mover that is under way but paused counts as standing still, so both ways of stopping a
    // vehicle give false.
    static bool Moving(const char* name) {
        auto* mover = Named(name)->GetComponent<PathMover>();
        return mover->isMoving() && !mover->isPaused();
    }
    // Reads the active flag of the vehicle's first child, so the layout must keep the fire as
    // child 0 of the truck and of the jeep. The flag is the child's own and says nothing about its
    // parents.
    static bool Burning(const char* name) { return Named(name)->transform()->GetChild(0)->gameObject()->activeSelf(); }

    // Whether the tank's blast would take the jeep if it went off now.
    bool JeepInTheBlast() const {
        // Uses the tank's present position and its own blast radius, so the answer changes as the
        // convoy moves. One collider tagged "jeep" inside the sphere is enough.
        for (Collider* caught : Physics::OverlapSphere(tank->transform()->position(), tank->radius))
            if (caught->CompareTag("jeep")) return true;
        return false;
    }

    // The camera has to be turned before the trigger is pulled, because the shot follows the view.
    void ShootAt(const Vector3& point) {
        rifle->NormalCamera->transform()->LookAt(point);
        rifle->Shoot();
    }

    Gun* rifle = nullptr;
    GamePlayUIHandler* hud = nullptr;
    BarrelExplosionScript* tank = nullptr;
};

TEST_F(ConvoyMissionTest, TheBotWinsTheConvoyFromTheCommandLineWithTheMissionsPay) {
    test::TempFolder data;
    // Plays in a separate process on an empty data folder, so the world of the fixture takes no
    // part. The seed is fixed and the run is judged by its exit status and printed text alone.
    const auto run = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mode", "0", "--mission", "8",
                                       "--bot", "--seed", "1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("bot fires at FuelTank"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("outcome: success"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("pay: 700 cash, 90 coins"), std::string::npos) << run.output;
}

TEST_F(ConvoyMissionTest, TheBotHoldsTheTankUntilTheJeepHasFallenBackOutOfItsBlast) {
    Launch();
    ASSERT_TRUE(JeepInTheBlast()) << "the jeep starts bumper to bumper behind the truck";
    // The scripted source must be in place before the bot is built, as the bot is handed a
    // reference to it and plays through it.
    ScriptedInputSource& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
    MissionBot bot(input);
    GameManager* game = GameManager::Instance();
    // Starts as true, the failing value, so only a blast seen in the loop can clear it.
    bool jeepInBlastWhenItWentOff = true;
    // The limit of 3600 frames ends the loop even if the tank never goes off; the assertion after
    // it then reports that.
    for (int frame = 0; frame < 60 * 60 && !game->isCompleted; ++frame) {
        // Sampled before the bot thinks and the frame runs, so the value describes the scene the
        // tank went off in. Sampled after the step, it would describe what the blast had left.
        const bool jeepInBlast = JeepInTheBlast();
        bot.Think();
        Step();
        if (tank->hasExploded()) {
            jeepInBlastWhenItWentOff = jeepInBlast;
            break;
        }
    }
    ASSERT_TRUE(tank->hasExploded());
    EXPECT_FALSE(jeepInBlastWhenItWentOff);
    EXPECT_TRUE(Burning("Truck"));
    EXPECT_FALSE(Burning("Jeep"));
    EXPECT_FALSE(Moving("Truck") || Moving("Jeep") || Moving("EscortCar")) << "the whole convoy stops";
    // The mission is not marked complete at the moment of the blast, so the end is given time to
    // play out before the HUD flags are read.
    RunFor(6);
    EXPECT_TRUE(hud->isLevelComplete);
    EXPECT_FALSE(hud->isLevelfail);
}

TEST_F(ConvoyMissionTest, TheTankShotWhileTheJeepIsCloseTakesTheJeepTooAndLosesTwoSecondsLater) {
    Launch();
    const int cash = PlayerPrefs::GetInt("cash");
    ASSERT_TRUE(JeepInTheBlast());
    // Aims at the middle of the collider's bounds, which need not be where the object's transform
    // sits.
    ShootAt(tank->GetComponent<Collider>()->bounds().center);
    ASSERT_TRUE(tank->hasExploded());
    EXPECT_TRUE(Burning("Truck"));
    EXPECT_TRUE(Burning("Jeep"));
    // The two waits close in on the two second delay: no failure yet at 1.9 s, failure by 2.1 s.
    RunFor(1.9);
    EXPECT_FALSE(hud->isLevelfail);
    RunFor(0.2);
    EXPECT_TRUE(hud->isLevelfail);
    RunFor(6);
    EXPECT_TRUE(hud->levelFail->activeInHierarchy());
    EXPECT_FALSE(hud->isLevelComplete);
    // The balance was read before the shot, so equality shows that the lost mission neither paid
    // nor charged cash.
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), cash);
}

TEST_F(ConvoyMissionTest, TheCheckpointsFuelDumpKillsItsGuardsAndStopsTheJeepAndEscortButNotTheTruck) {
    Launch();
    GameObject* dump = GameObject::Find("Level8/FuelDump");
    ASSERT_NE(dump, nullptr);
    ShootAt(dump->GetComponent<Collider>()->bounds().center);
    // No frame runs between the shot and these checks, so the guards have to die within the Shoot
    // call itself.
    for (const char* guard : {"GuardA", "GuardB", "GuardC"})
        EXPECT_TRUE(Named(guard)->GetComponent<EnemyHealthManager>()->isDead()) << guard;
    RunFor(2);
    EXPECT_TRUE(Moving("Truck"));
    EXPECT_FALSE(Moving("Jeep"));
    EXPECT_FALSE(Moving("EscortCar"));
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_FALSE(GameManager::Instance()->isCompleted) << "the truck is still to be stopped";
}

TEST_F(ConvoyMissionTest, LeftAloneTheConvoyGetsAwayAndTheMissionIsLost) {
    Launch();
    // Waits in steps of one second, at most 240, and stops at the first one after which the
    // mission is lost.
    for (int second = 0; second < 240 && !hud->isLevelfail; ++second) RunFor(1);
    EXPECT_TRUE(hud->isLevelfail);
    // A loss alone would not tell an escape from other failures, so the recorded reason is checked
    // as well.
    EXPECT_EQ(SniperConstants::failedText, FailedText::Escaped);
    EXPECT_FALSE(Burning("Truck"));
    ASSERT_NE(PlayerHealthManager::Current(), nullptr);
    EXPECT_GT(PlayerHealthManager::Current()->m_Health, 0) << "nobody shot the player: the truck got away";
}

}  // namespace
}  // namespace deadeye
