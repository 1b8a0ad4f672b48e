// The random-enemy mission on the game's own layout: the countdown and the kill counter show
// once the left-side panel's start is pressed, the bot kills the mission's count before the
// countdown ends and is paid, and a player who does not shoot loses: to the enemies, to the
// rocket gunner or to the countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MissionBot.h"
#include "app/MissionLaunch.h"
#include "app/MissionRun.h"
#include "enemies/RocketEnemy.h"
#include "mission/GameManager.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/TimerHandler.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/FreshDataWorld.h"
#include "weapon/FPSInputController.h"
#include "weapon/MissileHit.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

// Plays one mission through to its result in two ways. Some tests launch it in the fixture's own
// world and step frames by hand, so they can read and change live objects between frames; others
// pass options to RunMission and check what it returns. In the stepped tests LaunchMission must
// come first, because the managers and scene paths are looked up afterwards. Bots act through the
// fixture's scripted input source. The time scale is global and is left at zero when the countdown
// runs out, so the fixture restores it.
constexpr int kRandomEnemyMission = 9;
// Only an expected value: it is compared with the kill count, the HUD texts and the run result,
// and does not set the mission's own count.
constexpr int kKillsToWin = 10;

class RandomEnemyMissionTest : public test::FreshDataWorld {
protected:
    // The time scale is static and outlives the world, so a test that ends with it at 0 could
    // otherwise leave game time frozen for the next one.
    ~RandomEnemyMissionTest() override { Time::timeScale = 1; }

    // Plays frames with the bot until the mission ends or `seconds` of frames have passed.
    void PlayWith(MissionBot& bot, double seconds) {
        GameManager* game = GameManager::Instance();
        // The limit counts frames, not game time, so the loop still ends if the time scale drops
        // to 0. For 20 seconds it is 1200 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !game->isCompleted; ++frame) {
            bot.Think();
            Step();
        }
    }

    ScriptedInputSource& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
};

TEST_F(RandomEnemyMissionTest, TheBotKillsTheCountBeforeTheCountdownEndsWithTheCounterOnScreen) {
    std::vector<std::string> errors;
    ASSERT_EQ(LaunchMission(world, MissionChoice{0, kRandomEnemyMission}, errors), LaunchStatus::Started);
    Step(1.0 / 60, 3);
    TimerHandler* countdown = TimerHandler::ins.get();
    // Fatal, because the pointer is dereferenced on the next line.
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->timer->gameObject()->activeInHierarchy()) << "no countdown before the start";

    MissionBot bot(input);
    PlayWith(bot, 120);
    GameManager* game = GameManager::Instance();
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    // A loss sets isCompleted too, so the isLevelfail check that follows is what makes this a win.
    ASSERT_TRUE(game->isCompleted);
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_EQ(game->killedEnmey, kKillsToWin);
    EXPECT_GT(countdown->totalTime, 0.f) << "won before the countdown ran out";
    EXPECT_TRUE(countdown->timer->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud->EnemyKilledCountText->text, std::to_string(kKillsToWin));
    EXPECT_EQ(hud->TotalEnemyCountText->text, std::to_string(kKillsToWin));
    EXPECT_TRUE(hud->EnemyKilledCountText->gameObject()->activeInHierarchy());
}

TEST_F(RandomEnemyMissionTest, TheBotsRunWinsThePayOfTheMission) {
    MissionRunOptions options;
    options.choice.mission = kRandomEnemyMission;
    options.bot = true;
    // A fixed seed keeps the run's random draws from varying between executions.
    options.seed = 16;
    const MissionRunResult result = RunMission(options);
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.exitStatus(), 0);
    EXPECT_EQ(result.kills, kKillsToWin);
    EXPECT_EQ(result.cashPaid, 750);
    EXPECT_EQ(result.coinsPaid, 100);
}

TEST_F(RandomEnemyMissionTest, ABotThatStandsIdleIsKilledByTheStream) {
    MissionRunOptions options;
    options.choice.mission = kRandomEnemyMission;
    options.bot = true;
    options.idleSeconds = 120;
    // The capture has to bracket the run: the outcome says only Failure, and the cause is read
    // from the log lines.
    Log::BeginCapture();
    const MissionRunResult result = RunMission(options);
    const std::vector<std::string> transcript = Log::EndCapture();
    EXPECT_EQ(result.outcome, MissionRunResult::Outcome::Failure);
    EXPECT_EQ(result.exitStatus(), 1);
    EXPECT_LE(result.playerHealth, 0);
    EXPECT_EQ(result.cashPaid, 0);
    EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(), [](const std::string& line) {
        return line.find("failure reason: killed") != std::string::npos;
    }));
}

TEST_F(RandomEnemyMissionTest, ARocketGunnerLeftAliveZoomsThePlayerOutAndHisRocketKillsHim) {
    std::vector<std::string> errors;
    ASSERT_EQ(LaunchMission(world, MissionChoice{0, kRandomEnemyMission}, errors), LaunchStatus::Started);
    Step(1.0 / 60, 3);
    // No bot plays in this test, so nothing else would start the mission.
    GamePlayObjectiveHandler::Instance()->StartGame();  // the left-side panel's start button
    Slider* zoom = FindObjectOfType<FPSInputController>()->slider.get();
    GameObject* rocket = GameObject::Find("Level9/RocketGunner")->GetComponent<RocketEnemy>()->Rocket.get();
    ASSERT_TRUE(zoom && rocket);
    double impactAt = -1;
    // The -1 means the rocket has not arrived; the second wait loop below ends once this listener
    // stores a game time.
    rocket->GetComponent<PathMover>()->pathCompleted.AddListener([&] { impactAt = Time::time; });
    // Starting from full zoom makes the later reading of 0 proof that the game pulled the scope
    // back.
    zoom->set_value(zoom->maxValue());
    PlayerHealthManager* player = PlayerHealthManager::Current();

    // Stops on the first frame the rocket is active, at most 30 seconds in, so the zoom is read at
    // that moment and not later.
    for (int frame = 0; frame < 60 * 30 && !rocket->activeSelf(); ++frame) Step();
    ASSERT_TRUE(rocket->activeSelf()) << "the gunner fires at the end of his walk";
    EXPECT_FLOAT_EQ(zoom->value(), 0) << "the scope was pulled back before the rocket showed";
    for (int frame = 0; frame < 60 * 10 && impactAt < 0; ++frame) Step();
    ASSERT_GT(impactAt, 0) << "the rocket reaches the player";
    GameObject* blast = rocket->GetComponent<MissileHit>()->Explosion.get();
    // The waits from here add up from the impact: no blast at 2.2 seconds, a blast by 2.3, the
    // player alive at 4.65 and dead by 4.8.
    RunFor(2.2);
    EXPECT_FALSE(blast->activeSelf());
    RunFor(0.1);
    EXPECT_TRUE(blast->activeSelf());
    // A kinematic body does not respond to forces, so the flag must be off for the crates to fly.
    for (const char* crate : {"Level9/AmmoCrateLeft", "Level9/AmmoCrateRight"})
        EXPECT_FALSE(GameObject::Find(crate)->GetComponent<Rigidbody>()->isKinematic()) << crate << " is thrown";
    RunFor(2.35);
    EXPECT_GT(player->m_Health, 0) << "the stream alone has not killed him";
    RunFor(0.15);
    EXPECT_LE(player->m_Health, 0);
    RunFor(5);
    EXPECT_EQ(ShownMissionOutcome(), MissionRunResult::Outcome::Failure);
}

TEST_F(RandomEnemyMissionTest, TheCountdownRunningOutLosesTheMission) {
    std::vector<std::string> errors;
    ASSERT_EQ(LaunchMission(world, MissionChoice{0, kRandomEnemyMission}, errors), LaunchStatus::Started);
    Step(1.0 / 60, 3);
    TimerHandler* countdown = TimerHandler::ins.get();
    ASSERT_NE(countdown, nullptr);
    // Shortened so that the run-out falls inside the 20 seconds played below.
    countdown->totalTime = 10;
    // The stream cannot kill this player; only the countdown can end the mission.
    PlayerHealthManager* player = PlayerHealthManager::Current();
    ASSERT_NE(player, nullptr);
    player->m_Health = 1e6f;
    MissionBot bot(input);
    // The bot still plays up to its first shot, then idles for longer than the test lasts, which
    // keeps the kills below the winning count.
    bot.idleSecondsAfterFirstShot = 1000;
    PlayWith(bot, 20);
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game->isCompleted);
    EXPECT_TRUE(GamePlayUIHandler::Instance()->isLevelfail);
    // An exact comparison: the countdown must stop at 0 and not slip below it on the last frame.
    EXPECT_EQ(countdown->totalTime, 0.f);
    EXPECT_EQ(Time::timeScale, 0.f) << "the run-out freezes the game behind the panel";
    EXPECT_LT(game->killedEnmey, kKillsToWin);
}

}  // namespace
}  // namespace deadeye
