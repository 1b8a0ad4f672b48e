// The mission controller: set-up, start, kill counting, the end-of-mission sequence with its
// real-time and game-time waits, the pay, the unlock rule and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "mission/MissionFixture.h"
#include "data/save/SaveFileReader.h"
#include "enemies/EnemyHealthManager.h"
#include "platform/files/SafeFile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "services/AdsPlugin.h"
#include "services/KelvaneAdsHelperClass.h"
#include "weapon/FPSController.h"

namespace deadeye {
namespace {

using test::MissionFixture;

// Starts missions on a mission controller, feeds it kills and failures, and runs the manual clock
// to follow the consequences. The last kill starts a wait of 2 s in real time, then completion is
// declared and the progress updated, then 1.5 s of game time pass before the pay or the offer to
// double it. Results are read from the display, the stored balances, the progress manager and the
// reported codes. Several switches are statics, so the order of setting them and starting a
// mission matters.
class GameManagerTest : public MissionFixture {
protected:
    // Reads the saved file itself instead of the manager's memory. A file that cannot be read or
    // decoded gives -1, which no expected count equals.
    int UnlockedOnDisk() const {
        std::string error;
        auto bytes = SafeFile::ReadAll(data->SavePath(), error);
        if (!bytes) return -1;
        auto decoded = SaveFileReader::Decode(*bytes);
        return decoded.Ok() ? decoded.Record().totalLevelsUnlocked : -1;
    }
};

TEST_F(GameManagerTest, SetUpSwitchesOnTheMissionsRootAndPlacesThePlayerWithItsViewLimits) {
    GameObject* start = GameObject::Create("Start");
    start->transform()->SetPositionAndRotation({4, 0, -2}, Quat::Euler({0, 90, 0}));
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->transform()->set_localEulerAngles({10, 20, 0});
    GameObject* player = GameObject::Create("Player");
    // The start point moves and turns the player as a whole, while the spawn point's angles go to
    // this child, so the two turns can be checked apart.
    GameObject* pivot = GameObject::Create("FPSmain", player->transform());
    auto* view = player->AddComponent<FPSController>();
    GameObject* cameraMount = GameObject::Create("CameraMount");

    MakeGameManager(1, 2, [&](GameManager& g) {
        g.Player = player;
        g.camera = cameraMount->transform();
        GamePlayLevelsData& level = g.gamePlayLevelData[1];
        level.playerStartPostion = start->transform();
        level.cameraSpawnPostion = spawn->transform();
        level.minX = -40, level.maxX = 50, level.minY = -10, level.maxY = 20;
    });

    // No Step comes in between: the set-up must be finished when MakeGameManager returns.
    EXPECT_FALSE(game->allLevelsData[0]->activeSelf());
    EXPECT_TRUE(game->allLevelsData[1]->activeSelf());
    EXPECT_NEAR(Vec3::Distance(player->transform()->position(), {4, 0, -2}), 0.f, 1e-5f);
    EXPECT_NEAR(Quat::Angle(player->transform()->rotation(), Quat::Euler({0, 90, 0})), 0.f, 1e-3f);
    EXPECT_NEAR(Vec3::Distance(pivot->transform()->localEulerAngles(), {10, 20, 0}), 0.f, 1e-3f);
    // The mount goes to the start point; the spawn point, left at the origin, contributes only its
    // angles.
    EXPECT_NEAR(Vec3::Distance(cameraMount->transform()->position(), {4, 0, -2}), 0.f, 1e-5f);
    EXPECT_EQ(view->minimumX, -40);
    EXPECT_EQ(view->maximumX, 50);
    EXPECT_EQ(view->minimumY, -10);
    EXPECT_EQ(view->maximumY, 20);
    EXPECT_NEAR(Vec3::Distance(game->GetEularAnglesForTheCamera(), {10, 20, 0}), 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST_F(GameManagerTest, EachModePicksItsOwnMissionDataAndRoot) {
    struct Case {
        int mode;
        int expectedKills;
        const char* root;
    };
    // Modes 0 and 1 take the 3 kills and the root of the mission itself; modes 2 and 3 bring their
    // own record and root, whatever the mission index.
    for (const Case& c : {Case{0, 3, "Level0"}, Case{1, 3, "Level0"}, Case{2, 7, "Zombies"}, Case{3, 9, "Special"}}) {
        SCOPED_TRACE(c.mode);
        data->selectedMode = c.mode;
        GameObject* zombies = GameObject::Create("Zombies");
        zombies->SetActive(false);
        GameObject* special = GameObject::Create("Special");
        special->SetActive(false);
        StartMission(0, 3, [&](GameManager& g) {
            g.zombieModeLevelData = zombies;
            g.levelDatazombie.totalEnemiesToDestroy = 7;
            g.specialModeLevelData = special;
            g.levelDataspecial.totalEnemiesToDestroy = 9;
        });
        EXPECT_EQ(game->totalEnemies, c.expectedKills);
        EXPECT_TRUE(GameObject::Find(c.root) != nullptr) << "the played root is on";
        // In modes 2 and 3 this includes the root of mission 0, although that is the mission index
        // asked for.
        for (GameObject* root : {zombies, special, game->allLevelsData[0].get()})
            if (root->name() != c.root) {
                EXPECT_FALSE(root->activeSelf()) << root->name();
            }
        // The controller and roots are removed and a frame is run, so that the next case does not
        // find objects of the same names.
        Object::Destroy(game->gameObject());
        Object::Destroy(zombies);
        Object::Destroy(special);
        Step();
    }
}

TEST_F(GameManagerTest, AMissionIndexWithoutALayoutIsNotPlayed) {
    struct Case {
        int mission;
        int layouts;  // missions with data and a root
        int roots;
    };
    // The index lies past both lists, then has data but no root, then is negative.
    const Case cases[] = {{5, 2, 2}, {1, 2, 1}, {-1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        GameManager::levelNoToStartForTesting = c.mission;
        GameObject* object = GameObject::Create("GameManager");
        // Built by hand because these cases need lists of different lengths and an index outside
        // them.
        object->SetActive(false);
        game = object->AddComponent<GameManager>();
        game->gamePlayLevelData.resize(c.layouts);
        for (int i = 0; i < c.roots; ++i) game->allLevelsData.push_back(GameObject::Create("Root"));
        object->SetActive(true);
        Step();
        EXPECT_TRUE(game->missionMissing());
        EXPECT_TRUE(Logged("has no layout"));
        EXPECT_FALSE(game->gameStarted) << "an empty scene is never played";
        // This is the first code a playable mission sends, so its absence shows that the set-up
        // stopped before reporting.
        EXPECT_FALSE(Reported("GP_LD"));
        Object::Destroy(object);
        Step();
    }
}

TEST_F(GameManagerTest, StartWithoutOpeningStartsPlayShowsTheDisplayAndReportsTheStart) {
    int raised = 0;
    // MakeGameManager runs no frame, so the state before the start can be checked and the listener
    // is there before the event is raised.
    MakeGameManager(0, 4, [&](GameManager& g) {
        g.gamePlayLevelData[0].takeAllHeadShots = true;
        g.gameStartedEvent.AddListener([&] { ++raised; });
    });
    EXPECT_FALSE(game->gameStarted);
    Step();
    EXPECT_TRUE(game->gameStarted);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(game->currentRemaingEnemies, 4);
    EXPECT_EQ(game->totalEnemies, 4);
    EXPECT_TRUE(game->canTakeAllHeadShots);
    EXPECT_TRUE(hud->gpPanel->activeSelf());
    // Logs and codes number missions from one, so index 0 appears as 1.
    EXPECT_TRUE(Logged("Level_1_Started"));
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[0], "GP_LD");
    EXPECT_EQ(reports[1], "L_1_ST");
}

TEST_F(GameManagerTest, AnOpeningCutSceneHoldsPlayAndMission32FreezesFiveSecondsLater) {
    // Index 32 is the mission that CancelLevel33Invoke counts as 33.
    StartMission(32, 2, [](GameManager& g) { g.gamePlayLevelData[32].hasCutSceneOnStart = true; });
    EXPECT_FALSE(game->gameStarted);
    // The checks at 4.9 s and 5.1 s enclose the five-second mark.
    RunFor(4.9);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0002f);

    // The scale is static and would stay at 0.0002 for the second attempt, which has to begin at
    // normal speed.
    Time::timeScale = 1;
    Object::Destroy(game->gameObject());
    Step();
    StartMission(32, 2, [](GameManager& g) { g.gamePlayLevelData[32].hasCutSceneOnStart = true; });
    game->CancelLevel33Invoke();
    // Six seconds go past the mark at which the first attempt froze.
    RunFor(6);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f) << "the objective's start button cancelled the slow-down";
}

TEST_F(GameManagerTest, ThePanelsFollowTheLastKillAfterTwoRealSecondsAndThenTheDisplaysOwnDelays) {
    StartMission(0, 3);
    game->OnEliminatenemies();
    game->OnEliminatenemies();
    RunFor(5);
    EXPECT_FALSE(game->isCompleted) << "two of three kills start nothing";
    const int cash = Cash();

    game->OnEliminatenemies();
    EXPECT_EQ(game->killedEnmey, 3);
    // The checks at 1.9 s and 2.1 s after the last kill enclose the 2 s wait.
    RunFor(1.9);
    EXPECT_FALSE(game->isCompleted);
    RunFor(0.2);
    EXPECT_TRUE(game->isCompleted);
    EXPECT_TRUE(hud->isLevelComplete);
    EXPECT_FALSE(hud->gpPanel->activeSelf());
    EXPECT_TRUE(Reported("LC"));
    EXPECT_TRUE(Reported("L_1_ED"));
    // Counted from the last kill, the pay is due at 2 + 1.5 = 3.5 s. It is still missing at 3.4 s,
    // there at 3.7 s, and the panel is showing by 4.8 s.
    RunFor(1.3);
    EXPECT_EQ(Cash(), cash) << "the pay waits 1.5 s of game time";
    RunFor(0.3);
    EXPECT_EQ(Cash(), cash + 300);
    EXPECT_FALSE(hud->levelComplete->activeSelf()) << "the interstitial comes first";
    RunFor(1.1);
    EXPECT_TRUE(hud->levelComplete->activeSelf());
    EXPECT_TRUE(hud->smokebackground->activeSelf());
    EXPECT_TRUE(Logged("Level_1_Completed"));
}

TEST_F(GameManagerTest, SlowMotionDoesNotStretchTheSuccessWaitButAFrozenGameHoldsThePay) {
    StartMission(0, 1);
    const int cash = Cash();
    game->OnEliminatenemies();
    // Frozen after the kill, so the success wait is already running and must finish without any
    // game time.
    Time::timeScale = 0;  // as the bullet camera leaves it
    RunFor(2.2);
    EXPECT_TRUE(hud->isLevelComplete) << "the 2 s wait runs on real time";
    RunFor(5);
    EXPECT_EQ(Cash(), cash) << "the completion panel's 1.5 s are game time";
    Time::timeScale = 1;
    // Only now does the 1.5 s wait advance, and 1.6 s are enough to complete it.
    RunFor(1.6);
    EXPECT_EQ(Cash(), cash + 300);
}

// The mission is the zero-based n of the pay rule, and the amounts are what is added, not the
// final balance.
struct PayCase {
    int mission;
    bool doubled;
    int cash, coins;
};

class GameManagerPayTest : public GameManagerTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(GameManagerPayTest, AMissionPays300Plus50nCashAnd10Plus10nCoinsDoubledWithTheReward) {
    const PayCase c = GetParam();
    StartMission(c.mission, 1);
    const int cash = Cash(), coins = Coins();
    // Sets the flag directly in place of a watched video.
    GamePlayUIHandler::rewardGiven = c.doubled;
    // Calling the paying step directly needs no kill and no waiting, so the balances can be
    // compared at once.
    hud->ShowLevelCompelteAfterDelay();
    EXPECT_EQ(Cash() - cash, c.cash);
    EXPECT_EQ(Coins() - coins, c.coins);
    EXPECT_EQ(hud->cash->text, std::to_string(c.cash)) << "the label shows the reward, not the balance";
    EXPECT_EQ(hud->coin->text, std::to_string(c.coins));
    EXPECT_EQ(hud->levelComplete->activeSelf(), c.doubled) << "a doubled reward skips the interstitial";
}

// For index 9 the pay is 300 + 50 * 9 = 750 cash and 10 + 10 * 9 = 100 coins, or 1500 and 200 when
// doubled.
INSTANTIATE_TEST_SUITE_P(Missions, GameManagerPayTest,
                         ::testing::Values(PayCase{0, false, 300, 10}, PayCase{0, true, 600, 20},
                                           PayCase{1, false, 350, 20}, PayCase{9, false, 750, 100},
                                           PayCase{9, true, 1500, 200}));

TEST_F(GameManagerTest, ThePayHoldsFullBalancesAtTheLargestAmountInsteadOfWrappingThem) {
    struct Case {
        int cash, coins;  // balances before the pay of mission 0 (300 cash, 10 coins)
        int cashAfter, coinsAfter;
    };
    // The largest int is 2147483647, so 2147483640 leaves room for 7 more and both payments
    // overshoot it. The second case shows that the balances are held separately: the cash is full
    // while the coins still go from 5 to 15.
    constexpr int kLargest = std::numeric_limits<int>::max();
    const Case cases[] = {
        {2147483640, 2147483640, kLargest, kLargest},
        {kLargest, 5, kLargest, 15},
        {1000, 20, 1300, 30},
    };
    StartMission(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        PlayerPrefs::SetInt("cash", c.cash);
        PlayerPrefs::SetInt("coins", c.coins);
        hud->ShowLevelCompelteAfterDelay();
        EXPECT_EQ(Cash(), c.cashAfter);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(hud->cash->text, "300") << "the label still shows the mission's reward";
    }
}

TEST_F(GameManagerTest, EveryAttemptAtTheBombVestMissionStartsWithTheVestIntact) {
    GameManager::IsJacketExplode = true;  // left over from an earlier attempt in this run
    StartMission(6, 1);
    EXPECT_FALSE(GameManager::IsJacketExplode);
    // The only enemy dies with the flag cleared, so the failure comes at once, without the success
    // wait.
    game->OnEliminatenemies();
    EXPECT_TRUE(hud->isLevelfail) << "killing the wearer without the vest still loses";
}

// The first number is a count and the second an index, so the furthest open mission is the one
// where mission equals unlocked - 1.
struct UnlockCase {
    int unlocked;
    int mission;
    bool capped;  // nextLevelUnlockFlag with maximunLevelNo 3
    int expected;
};

class GameManagerUnlockTest : public GameManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(GameManagerUnlockTest, OnlyTheFurthestUnlockedMissionOpensTheNextOne) {
    const UnlockCase c = GetParam();
    data->dataContainer.totalLevelsUnlocked = c.unlocked;
    StartMission(c.mission, 1, [&](GameManager& g) {
        g.nextLevelUnlockFlag = c.capped;
        g.maximunLevelNo = 3;
    });
    game->OnEliminatenemies();
    // The unlock comes with the completion at 2 s, so there is no need to wait for the pay.
    RunFor(2.5);
    EXPECT_EQ(data->GetTotalLevelsUnlocked(), c.expected);
    // The file is compared only when the count has changed, since an unchanged count need not be
    // saved.
    if (c.expected != c.unlocked) {
        EXPECT_EQ(UnlockedOnDisk(), c.expected) << "the unlock saves the file";
    }
}

// A replay of mission 2 with five open changes nothing. Without the cap the count stays at 20
// after the mission with index 19. With the cap at 3, index 2 still opens the fourth mission, but
// index 3 opens no fifth.
INSTANTIATE_TEST_SUITE_P(Progress, GameManagerUnlockTest,
                         ::testing::Values(UnlockCase{1, 0, false, 2}, UnlockCase{5, 4, false, 6},
                                           UnlockCase{5, 2, false, 5}, UnlockCase{20, 19, false, 20},
                                           UnlockCase{3, 2, true, 4}, UnlockCase{4, 3, true, 4}));

TEST_F(GameManagerTest, TheDoubleRewardIsOfferedWhenAVideoIsLoadedAndWatchingItDoublesThePay) {
    // This plug-in always has a video and answers within the call: first the earned reward, then
    // the closing. The doubled pay can therefore be checked right after the video is asked for.
    struct LoadedAds : AdsPlugin {
        bool IsRewardedLoaded(const std::string&) const override { return true; }
        void PresentRewarded(const std::string&) override {
            OnRewardEarned();
            OnRewardedClosed();
        }
    };
    GameObject::Create("Ads")->AddComponent<LoadedAds>();
    StartMission(0, 1);
    const int cash = Cash(), coins = Coins();
    game->OnEliminatenemies();
    // Past the 2 s and 1.5 s waits, at the point where the pay would otherwise be made.
    RunFor(3.7);
    EXPECT_TRUE(hud->doublerewardpanel->activeSelf());
    EXPECT_EQ(Cash(), cash) << "nothing is paid while the offer is open";
    hud->ShowcompleterewardedVideo();
    EXPECT_FALSE(hud->doublerewardpanel->activeSelf());
    EXPECT_EQ(Cash() - cash, 600);
    EXPECT_EQ(Coins() - coins, 20);
    EXPECT_TRUE(hud->levelComplete->activeSelf());
}

TEST_F(GameManagerTest, AVideoClosedEarlyPaysTheSingleAmountsAfterACompletionAndKeepsAFailure) {
    // Reports the closing without an earned reward, as when the player leaves the video early.
    struct EarlyClosedAds : AdsPlugin {
        bool IsRewardedLoaded(const std::string&) const override { return true; }
        void PresentRewarded(const std::string&) override { OnRewardedClosed(); }
    };
    // The display is built after the scene is opened, so that it belongs to the scene in which the
    // rest of the test runs.
    ASSERT_NO_FATAL_FAILURE(OpenEmptyGamePlayScene());
    MakeHud();
    GameObject::Create("Ads")->AddComponent<EarlyClosedAds>();

    StartMission(0, 1);
    const int cash = Cash();
    game->OnEliminatenemies();
    RunFor(3.7);
    ASSERT_TRUE(hud->doublerewardpanel->activeSelf());
    hud->ShowcompleterewardedVideo();
    EXPECT_EQ(Cash() - cash, 300);

    reports.clear();
    // The failed state is set by hand so that the same early closing now meets a failure instead
    // of a completion.
    hud->isLevelfail = true;
    KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType::Revival);
    EXPECT_EQ(Cash() - cash, 300) << "nothing more is paid";
    EXPECT_EQ(reports, (std::vector<std::string>{"FL", "L_1_FL"})) << "the failure stands";
}

TEST_F(GameManagerTest, KillReportsBeyondTheMissionsCountAndASecondCompletionPayOnce) {
    StartMission(0, 2);
    const int cash = Cash();
    // Two reports more than the mission has enemies: the counter still rises to 4, but the
    // completion must not start again.
    for (int kill = 0; kill < 4; ++kill) game->OnEliminatenemies();
    game->complete();
    // Long enough for any second round of waits to reach its pay.
    RunFor(6);
    EXPECT_EQ(game->killedEnmey, 4);
    EXPECT_EQ(Cash() - cash, 300);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "LC"), 1);
}

TEST_F(GameManagerTest, InTheBombVestMissionTheLastKillWithoutTheVestFailsPaysAndUnlocksNothing) {
    StartMission(6, 1);
    // Seven open missions make index 6 the furthest one, so a success here would have opened the
    // eighth.
    data->dataContainer.totalLevelsUnlocked = 7;
    const int cash = Cash();
    game->OnEliminatenemies();
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_TRUE(game->isCompleted);
    // The long run shows that no delayed completion follows the failure.
    RunFor(6);
    EXPECT_FALSE(hud->isLevelComplete);
    EXPECT_TRUE(hud->levelFail->activeSelf());
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(data->GetTotalLevelsUnlocked(), 7);
    EXPECT_TRUE(Reported("L_7_FL"));
}

TEST_F(GameManagerTest, InTheBombVestMissionTheExplodedVestWins) {
    StartMission(6, 1);
    // Set after the start, because starting the mission clears the flag.
    GameManager::IsJacketExplode = true;
    game->OnEliminatenemies();
    RunFor(4);
    EXPECT_TRUE(hud->isLevelComplete);
    EXPECT_FALSE(hud->isLevelfail);
}

TEST_F(GameManagerTest, WhenTheBarrelsHaveEndedTheMissionKillsStartNoSuccess) {
    StartMission(2, 1);
    // Marks the mission as already ended by the barrels, so the last kill must not begin a success
    // wait of its own.
    BarrelExplosionScript::successCalled = true;
    game->OnEliminatenemies();
    RunFor(5);
    EXPECT_FALSE(game->isCompleted);
    EXPECT_FALSE(hud->isLevelComplete);
}

TEST_F(GameManagerTest, TheLastBarrelCompletesTheMissionAndLaterKillsAddNothing) {
    StartMission(2, 3);
    const int cash = Cash();
    // Two barrels are enough to end this mission, and the second one sets the flag.
    for (int barrel = 0; barrel < 2; ++barrel) {
        GameObject* object = GameObject::Create("Barrel" + std::to_string(barrel));
        object->AddComponent<BarrelExplosionScript>()->DoAction();
        EXPECT_FALSE(object->activeSelf());
    }
    EXPECT_TRUE(BarrelExplosionScript::successCalled);
    // The kill count is now reached as well, which would be a second way to succeed.
    KillAll();
    RunFor(6);
    // Index 2 pays 300 + 50 * 2 = 400; a second success would have made it 800.
    EXPECT_EQ(Cash() - cash, 400) << "one success, paid once";
}

TEST_F(GameManagerTest, KillingACivilianFailsTheMissionThroughTheFailureSequence) {
    StartMission(1, 2);
    GameObject* civilian = GameObject::Create("Civilian");
    auto* health = civilian->AddComponent<EnemyHealthManager>();
    health->civilianType = CivilianType::LOCAL;
    Step();
    // Started by hand so that the failure has something to silence.
    sound->ambientSource->Play();
    health->ApplyDamage(100, false);
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_TRUE(game->isCompleted);
    EXPECT_FALSE(hud->gpPanel->activeSelf());
    EXPECT_FALSE(sound->ambientSource->isPlaying());
    EXPECT_EQ(sound->gamePlayAudioSource->clip.get(), sound->LevelFailBgs.get());
    EXPECT_TRUE(Reported("FL"));
    EXPECT_TRUE(Reported("L_2_FL"));
    EXPECT_FALSE(hud->levelFail->activeSelf()) << "the panel comes 1 s of real time after the interstitial";
    // With game time frozen, the panel can appear only if its 1 s wait runs on real time.
    Time::timeScale = 0;
    RunFor(1.1);
    EXPECT_TRUE(hud->levelFail->activeSelf());
    // A civilian's death does not count towards the mission's kills.
    EXPECT_EQ(game->killedEnmey, 0);
}

TEST_F(GameManagerTest, FailuresByModeReportTheirCodes) {
    struct Case {
        int mode;
        std::vector<std::string> codes;
    };
    // Mode 0 adds a code with the mission's number, mode 2 one with no number between its
    // underscores, and mode 3 sends just the general code.
    for (const Case& c : {Case{0, {"FL", "L_1_FL"}}, Case{2, {"FL", "ZM_L__FL"}}, Case{3, {"FL"}}}) {
        SCOPED_TRACE(c.mode);
        data->selectedMode = c.mode;
        StartMission(0, 1);
        // Drops the codes sent while starting, so the whole list can be compared.
        reports.clear();
        game->OnPlayerHealthDown();
        EXPECT_EQ(reports, c.codes);
        Object::Destroy(game->gameObject());
        Step();
    }
}

TEST_F(GameManagerTest, AZombiesCompletionReportsItsCodesAndUnlocksTheSpecialModeInMemory) {
    data->selectedMode = 2;
    StartMission(0, 1);
    reports.clear();
    game->OnEliminatenemies();
    // Just past the success wait and well before the pay, so the list holds the completion codes
    // alone.
    RunFor(2.1);
    EXPECT_EQ(reports, (std::vector<std::string>{"LC", "ZM_L__ED"}));
    EXPECT_FALSE(data->CheckModeLocked(3));
    EXPECT_TRUE(data->newModeUnlocked);
}

TEST_F(GameManagerTest, AFailureDuringTheSuccessWaitIsShownAndTheCompletionStillFollows) {
    StartMission(0, 1);
    const int cash = Cash();
    game->OnEliminatenemies();
    // Halfway through the 2 s wait, so the failure arrives while the success is already on its
    // way.
    RunFor(1);
    game->OnPlayerHealthDown();
    EXPECT_TRUE(hud->isLevelfail);
    // At 2.2 s the completion has run and replaced the failure; the run below reaches 3.8 s, past
    // the pay at 3.5 s.
    RunFor(1.2);
    EXPECT_FALSE(hud->isLevelfail) << "the completion clears the failure";
    EXPECT_TRUE(hud->isLevelComplete);
    RunFor(1.6);
    EXPECT_EQ(Cash() - cash, 300);
}

TEST_F(GameManagerTest, TheCompletionReportsTheMissionIndexAndNoTime) {
    std::vector<std::pair<int, int>> completions;
    // The listener writes to a local vector, so it is removed below before that vector goes out of
    // scope.
    const auto id = VaskAnalyticsManager::levelCompleteReported().AddListener(
        [&](int level, int time) { completions.emplace_back(level, time); });
    StartMission(4, 1);
    game->LevelComplete();
    VaskAnalyticsManager::levelCompleteReported().RemoveListener(id);
    // This event carries the zero-based index, unlike the codes that count missions from one, and
    // its time is 0.
    EXPECT_EQ(completions, (std::vector<std::pair<int, int>>{{4, 0}}));
}

}  // namespace
}  // namespace deadeye
