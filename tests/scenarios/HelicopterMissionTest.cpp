// The helicopter mission on the game's own layout: the bot walks to the helicopter, rides it
// between firing positions, shoots the fleeing helicopter down before it gets away and wins
// with the mission's pay, its rotors turning; the player's helicopter is hidden at the last
// shot; and a player who stands idle is killed by the helicopter that got away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MissionBot.h"
#include "app/MissionLaunch.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "platform/animation/Animation.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/Rigidbody.h"
#include "support/FreshDataWorld.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

constexpr int kMission = 7;

class HelicopterMissionTest : public test::FreshDataWorld {};

TEST_F(HelicopterMissionTest, TheBotRidesTheHelicopterShootsTheFleeingOneDownAndTheRideIsHiddenAtTheLastKill) {
    ScriptedInputSource& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
    std::vector<std::string> errors;
    ASSERT_EQ(LaunchMission(world, MissionChoice{0, kMission}, errors), LaunchStatus::Started);
    GameManager* game = GameManager::Instance();
    GameObject* player = GameObject::Find("Player");
    GameObject* ride = GameObject::Find("PlayerHelicopter");
    ASSERT_NE(ride, nullptr);
    EXPECT_TRUE(ride->activeSelf()) << "the mission brings the player's helicopter";
    Transform* fleeingPart = GameObject::Find("Level7")->transform()->Find("EscapeHelicopter");
    ASSERT_NE(fleeingPart, nullptr);
    GameObject* fleeing = fleeingPart->gameObject();
    GameObject* fire = fleeingPart->Find("Fire")->gameObject();

    MissionBot bot(input);
    PathMover* flight = ride->GetComponent<PathMover>();
    Transform* rotor = ride->transform()->Find("Body/MainRotor");
    bool spun = false, boarded = false, bodyShownUntilTheLastShot = true, fellAndBurnt = false, firedInFlight = false;
    for (int frame = 0; frame < 60 * 120 && !game->isCompleted; ++frame) {
        const int shots = bot.shotsFired();
        const Quaternion rotorBefore = rotor->localRotation();
        bot.Think();
        firedInFlight = firedInFlight || (bot.shotsFired() > shots && flight->enabled() && flight->isMoving());
        Step();
        spun = spun || Quat::Angle(rotor->localRotation(), rotorBefore) > 1.f;
        boarded = boarded || player->transform()->parent() == ride->transform();
        // The shot at the last enemy hides it; the kill itself lands when the bullet camera arrives.
        if (game->currentRemaingEnemies > 1 && !game->PlayerHeli->activeSelf()) bodyShownUntilTheLastShot = false;
        fellAndBurnt = fellAndBurnt || (fleeing->GetComponent<Rigidbody>() != nullptr && fire->activeInHierarchy());
    }
    EXPECT_EQ(game->currentRemaingEnemies, 0) << "won, not lost";
    EXPECT_TRUE(boarded);
    EXPECT_FALSE(firedInFlight) << "the bot holds fire while the helicopter flies";
    EXPECT_TRUE(bodyShownUntilTheLastShot);
    EXPECT_FALSE(game->PlayerHeli->activeSelf()) << "hidden from the shot at the last enemy";
    EXPECT_TRUE(fellAndBurnt);
    EXPECT_TRUE(fleeing->GetComponent<EnemyHealthManager>()->isDead());
    EXPECT_GT(PlayerHealthManager::Current()->m_Health, 0.f);
    EXPECT_TRUE(rotor->GetComponent<Animation>()->enabled()) << "the rotors were started";
    EXPECT_TRUE(spun) << "and spun";
}

TEST_F(HelicopterMissionTest, TheRunCommandWinsTheMissionWithItsPayAndAnIdlePlayerIsKilledByTheEscape) {
    test::TempFolder data;
    const auto won = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mode", "0", "--mission", "7",
                                       "--bot", "--seed", "1"});
    EXPECT_EQ(won.status, 0) << won.output;
    EXPECT_NE(won.output.find("bot fires at EscapeHelicopter"), std::string::npos) << won.output;
    EXPECT_NE(won.output.find("outcome: success after 6 kills"), std::string::npos) << won.output;
    EXPECT_NE(won.output.find("pay: 650 cash, 80 coins"), std::string::npos) << won.output;
    EXPECT_EQ(won.output.find("health -"), std::string::npos) << "the fleeing helicopter never got away";

    // The first shot takes the sentry; the fleeing helicopter wakes as the ride sets off and
    // nobody else is there to shoot the idle player.
    const auto lost = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mode", "0", "--mission", "7",
                                        "--bot", "--idle-seconds", "40", "--seed", "1"});
    EXPECT_EQ(lost.status, 1) << lost.output;
    EXPECT_NE(lost.output.find("outcome: failure after 1 kills and 1 shots"), std::string::npos) << lost.output;
    EXPECT_NE(lost.output.find("player hit, health -400"), std::string::npos) << "one hit of 500: " << lost.output;
    EXPECT_NE(lost.output.find("failure reason: the target escaped"), std::string::npos) << lost.output;
    EXPECT_NE(lost.output.find("pay: 0 cash, 0 coins"), std::string::npos) << lost.output;
}

}  // namespace
}  // namespace deadeye
