// The bomb-vest mission on the game's own layout: the bot wins it by setting the vest off
// once its wearer is the last enemy; a shot on the wearer himself, a wearer killed before the
// others, a captive executed by the hostage taker and a laser gunner left alive all lose it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MissionLaunch.h"
#include "app/MissionRun.h"
#include "enemies/AIAlertSystem.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "support/FreshDataWorld.h"
#include "weapon/Gun.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

constexpr int kBombVestMission = 6;
const char* const kOthers[] = {"Level6/HostageTaker", "Level6/GateGuard", "Level6/YardGuard", "Level6/LaserGunner"};

class BombVestMissionTest : public test::FreshDataWorld {
protected:
    void Launch() {
        std::vector<std::string> errors;
        ASSERT_EQ(LaunchMission(world, MissionChoice{0, kBombVestMission}, errors), LaunchStatus::Started);
        Step(1.0 / 60, 3);
        game = GameManager::Instance();
        ASSERT_TRUE(game && game->gameStarted);
    }

    static EnemyHealthManager* Character(const char* path) {
        GameObject* object = GameObject::Find(path);
        return object ? object->GetComponent<EnemyHealthManager>() : nullptr;
    }

    // Kills a character the way a rifle hit does.
    void Kill(const char* path) {
        EnemyHealthManager* character = Character(path);
        ASSERT_NE(character, nullptr) << path;
        character->ApplyDamage(100, false);
    }

    // A rifle shot at a part of the bomber: the view camera turned on it, the trigger pulled.
    void ShootBomber(const char* part) {
        Gun* rifle = FindObjectOfType<Gun>();
        ASSERT_TRUE(rifle && rifle->NormalCamera);
        Transform* target = GameObject::Find("Level6/Bomber")->transform()->Find(part);
        ASSERT_NE(target, nullptr) << part;
        rifle->NormalCamera->transform()->LookAt(target->position());
        rifle->Shoot();
    }

    // The result the player sees once the end's panels have had their time.
    MissionRunResult::Outcome Outcome() {
        RunFor(8);
        return ShownMissionOutcome();
    }

    GameManager* game = nullptr;
};

TEST_F(BombVestMissionTest, TheBotWinsBySettingTheVestOffWhenItsWearerIsTheLastEnemy) {
    MissionRunOptions options;
    options.choice.mission = kBombVestMission;
    options.bot = true;
    options.seed = 13;
    Log::BeginCapture();
    const MissionRunResult result = RunMission(options);
    const std::vector<std::string> transcript = Log::EndCapture();
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.exitStatus(), 0);
    EXPECT_EQ(result.kills, 5);
    EXPECT_EQ(result.cashPaid, 600);
    EXPECT_EQ(result.coinsPaid, 70);
    EXPECT_EQ(result.shots, 5) << "one shot each";
    const auto said = [&](const std::string& text) {
        return std::find_if(transcript.begin(), transcript.end(),
                            [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(said("aims at Bomber"), transcript.end()) << "the wearer himself is never aimed at";
    EXPECT_LT(said("aims at HostageTaker"), said("aims at GateGuard")) << "the taker goes first";
    EXPECT_LT(said("kill 4 of 5"), said("aims at Vest")) << "the vest waits for the last enemy";
}

TEST_F(BombVestMissionTest, OnlyTheVestOnTheLastEnemyWinsTheMission) {
    struct Case {
        const char* name;
        bool vestFirst;    // the vest is shot while the others still stand
        const char* part;  // of the bomber, shot when he is the last enemy
        MissionRunResult::Outcome outcome;
    };
    const Case cases[] = {
        {"the vest when last", false, "Vest", MissionRunResult::Outcome::Success},
        {"the head when last", false, "Pelvis/Spine/Head", MissionRunResult::Outcome::Failure},
        {"the hips when last", false, "Pelvis", MissionRunResult::Outcome::Failure},
        {"the vest too early", true, nullptr, MissionRunResult::Outcome::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        if (c.vestFirst) ShootBomber("Vest");
        for (const char* other : kOthers) Kill(other);
        if (c.part) ShootBomber(c.part);
        EXPECT_LE(Character("Level6/Bomber")->m_Health, 0);
        EXPECT_EQ(GameManager::IsJacketExplode, c.outcome == MissionRunResult::Outcome::Success);
        EXPECT_EQ(Outcome(), c.outcome);
        EXPECT_EQ(GameObject::Find("Level6/Bomber/Vest") != nullptr, !c.part || std::string(c.part) != "Vest")
            << "a vest that went off is gone";
    }
}

TEST_F(BombVestMissionTest, TheHostageTakerExecutesHisCaptiveWhenLeftAliveAndTheMissionIsLost) {
    Launch();
    EnemyHealthManager* captive = Character("Level6/Captive");
    ASSERT_NE(captive, nullptr);
    // The first shot of the rifle, as every soldier hears it.
    GameObject::Find("Level6/HostageTaker")->GetComponent<AIAlertSystem>()->OnBulletFired();
    RunFor(4);
    EXPECT_GT(captive->m_Health, 0) << "he is still on his way or taking aim";
    RunFor(5);
    EXPECT_LE(captive->m_Health, 0);
    EXPECT_TRUE(GamePlayUIHandler::Instance()->isLevelfail);
    EXPECT_EQ(Outcome(), MissionRunResult::Outcome::Failure);
}

TEST_F(BombVestMissionTest, ALaserGunnerLeftAliveKillsThePlayerAfterHisShootTime) {
    Launch();
    for (const char* other : {"Level6/HostageTaker", "Level6/GateGuard", "Level6/YardGuard"}) Kill(other);
    PlayerHealthManager* player = PlayerHealthManager::Current();
    ASSERT_NE(player, nullptr);
    GameObject::Find("Level6/LaserGunner")->GetComponent<AIAlertSystem>()->OnBulletFired();
    EXPECT_TRUE(GameObject::Find("Level6/LaserGunner/Laser")->activeSelf()) << "the beam is on the player";
    RunFor(14.9);
    EXPECT_FLOAT_EQ(player->m_Health, player->totalHealth);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(player->m_Health, player->totalHealth - 10);
    RunFor(1);
    EXPECT_LE(player->m_Health, 0);
    EXPECT_EQ(Outcome(), MissionRunResult::Outcome::Failure);
}

}  // namespace
}  // namespace deadeye
