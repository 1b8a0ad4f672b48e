// Whole missions played by the bot on the gameplay scene: outcomes, the pay in the
// preference store and the unlocks in the save file; and the command that runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/MissionRun.h"
#include "data/SniperConstants.h"
#include "data/save/SaveFileReader.h"
#include "platform/app/Application.h"
#include "platform/files/SafeFile.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// Plays whole missions in-process through RunMission() and judges them by the result, the
// transcript, the preference store and the save file; the last test does the same through the
// command. The constructor gives each test an empty data folder and a new preference store, and
// the runs within one test share both, so progress carries from one to the next. Tests that need
// altered content edit a temporary copy and pass it in contentDir. The log's capture is opened
// just before a run and closed right after it.
class MissionScenarioTest : public ::testing::Test {
protected:
    MissionScenarioTest() {
        Log::SetStderrEnabled(false);
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    }
    // Takes the data path back off the folder while it still exists: the member is destroyed only
    // after this body has run.
    ~MissionScenarioTest() override {
        Application::SetPersistentDataPath("");
        Log::SetStderrEnabled(true);
    }

    // Each mission gets a fixed seed of its own, such as 10 for mission 3, so a repeated call
    // starts from the same seed.
    static MissionRunResult Play(int mission, MissionBot::Targets targets = MissionBot::Targets::Enemies) {
        MissionRunOptions options;
        options.choice.mission = mission;
        options.bot = true;
        options.targets = targets;
        options.seed = 7 + mission;
        return RunMission(options);
    }

    // Reads the count from the file on disk, independently of what the run reports. A missing or
    // undecodable save gives -1, which matches no expected count, so the caller's comparison
    // fails.
    static int UnlockedInSaveFile() {
        std::string error;
        auto bytes = SafeFile::ReadAll(SniperConstants::dataFilepath(), error);
        if (!bytes) return -1;
        auto decoded = SaveFileReader::Decode(*bytes);
        return decoded.Ok() ? decoded.Record().totalLevelsUnlocked : -1;
    }

    test::TempFolder folder;
};

// The missions have to run in this order on one save, because each expected unlock count builds on
// the wins before it.
TEST_F(MissionScenarioTest, TheBotWinsEveryLaidOutMissionInTurnAndEachPaysAndUnlocksTheNext) {
    struct Case {
        int mission;
        int kills;
        int cash, coins;  // the mission's pay
        int unlocked;     // missions open after the win
    };
    // Mission 9 is the last of the list: winning it opens nothing further.
    const Case cases[] = {{0, 1, 300, 10, 2},  {1, 2, 350, 20, 3},  {2, 0, 400, 30, 4},  {3, 3, 450, 40, 5},
                          {4, 4, 500, 50, 6},  {5, 3, 550, 60, 7},  {6, 5, 600, 70, 8},  {7, 6, 650, 80, 9},
                          {8, 4, 700, 90, 10}, {9, 10, 750, 100, 10}};
    // The running balances expected in the preference store, summed over the missions so far.
    int cash = 0, coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        const MissionRunResult result = Play(c.mission);
        ASSERT_EQ(result.outcome, MissionRunResult::Outcome::Success);
        // Works back to the balance before the first pay. If the store holds B after mission 0,
        // cash starts at B - 300 and the line below brings it to B again; after mission 1 the
        // store must hold B + 350. The starting credit therefore needs no number here.
        if (c.mission == 0) {
            // The first run credits the starting balances before the mission pays.
            cash = PlayerPrefs::GetInt("cash") - c.cash;
            coins = PlayerPrefs::GetInt("coins") - c.coins;
        }
        cash += c.cash;
        coins += c.coins;
        EXPECT_EQ(result.cashPaid, c.cash);
        EXPECT_EQ(result.coinsPaid, c.coins);
        EXPECT_EQ(PlayerPrefs::GetInt("cash"), cash);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins);
        EXPECT_EQ(result.kills, c.kills);
        // The save file and the run's own report must agree on the unlocks.
        EXPECT_EQ(UnlockedInSaveFile(), c.unlocked);
        EXPECT_EQ(result.missionsUnlocked, c.unlocked);
    }
}

TEST_F(MissionScenarioTest, ReplayingAnEarlierMissionPaysAgainButUnlocksNothing) {
    ASSERT_TRUE(Play(0).succeeded());
    ASSERT_TRUE(Play(1).succeeded());
    // Missions 0 and 1 have left three missions open; winning mission 0 again pays its full 300
    // cash but must keep the count at three.
    const MissionRunResult replay = Play(0);
    ASSERT_TRUE(replay.succeeded());
    EXPECT_EQ(replay.cashPaid, 300);
    EXPECT_EQ(UnlockedInSaveFile(), 3);
}

TEST_F(MissionScenarioTest, WithOneRoundPerMagazineTheBotReloadsBetweenShotsAndStillWins) {
    // The game's content with a one-round magazine on the first rifle.
    test::TempFolder content;
    // Works on a copy, so the content the other tests read stays as it is.
    std::filesystem::copy(DEADEYE_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    const auto playerFile = content.Path() / "templates/player.json";
    nlohmann::json player = nlohmann::json::parse(test::TempFolder::ReadBytes(playerFile));
    // Only Rifle0's override is changed; the other children of the player's first child keep their
    // magazines.
    for (auto& child : player["children"][0]["children"])
        if (child.value("name", "") == "Rifle0") child["overrides"]["AnimatorGun"]["ClipSize"] = 1;
    // Has to be written before RunMission(), which is given this folder as its content.
    test::TempFolder::WriteBytes(playerFile, player.dump());

    Log::BeginCapture();
    MissionRunOptions options;
    options.choice.mission = 3;
    options.bot = true;
    options.contentDir = content.Path().string();
    const MissionRunResult result = RunMission(options);
    const std::vector<std::string> transcript = Log::EndCapture();
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.kills, 3);
    const auto reloads = std::count_if(transcript.begin(), transcript.end(), [](const std::string& line) {
        return line.find("bot waits for the reload") != std::string::npos;
    });
    // Three kills with one round each leave an empty magazine after the first and second kill, so
    // at least two waits. Missed shots could add more, hence no upper limit.
    EXPECT_GE(reloads, 2) << "one empty magazine after each of the first two kills";
}

// Mission 1 on a new save: the failure leaves one mission open. The expected 1 also shows that a
// readable save was written, since without one the helper returns -1.
TEST_F(MissionScenarioTest, ShootingTheCivilianFailsTheMissionWithoutPayOrUnlock) {
    const MissionRunResult result = Play(1, MissionBot::Targets::Civilians);
    EXPECT_EQ(result.outcome, MissionRunResult::Outcome::Failure);
    EXPECT_EQ(result.kills, 0);
    EXPECT_EQ(result.cashPaid, 0);
    EXPECT_EQ(result.coinsPaid, 0);
    EXPECT_EQ(UnlockedInSaveFile(), 1);
}

TEST_F(MissionScenarioTest, ABotThatStandsIdleAfterItsFirstShotIsKilledByTheSoldiersItAlerted) {
    struct Case {
        int mission;
        double idleSeconds;
        const char* reason;  // the mission's failure reason
    };
    // Each mission has its own idle time, long enough for the alerted soldiers to finish the
    // player before the bot would shoot again.
    for (const Case c : {Case{1, 20, "killed"}, Case{2, 12, "sniped"}, Case{3, 15, "killed"}}) {
        SCOPED_TRACE(c.mission);
        MissionRunOptions options;
        options.choice.mission = c.mission;
        options.bot = true;
        options.idleSeconds = c.idleSeconds;
        Log::BeginCapture();
        const MissionRunResult result = RunMission(options);
        const std::vector<std::string> transcript = Log::EndCapture();
        EXPECT_EQ(result.outcome, MissionRunResult::Outcome::Failure);
        EXPECT_EQ(result.exitStatus(), 1);
        // A single shot proves that the bot was still idling when the player died.
        EXPECT_EQ(result.shots, 1);
        EXPECT_LE(result.playerHealth, 0);
        EXPECT_EQ(result.cashPaid, 0);
        // Counts lines, not shots. Ten separate hits give ten lines; if they all landed in pairs,
        // with one line per frame, there would be five.
        const auto hits = std::count_if(transcript.begin(), transcript.end(), [](const std::string& line) {
            return line.find("player hit, health") != std::string::npos;
        });
        // Ten shots of 10 from the soldiers; two soldiers' shots may land in the same frame.
        EXPECT_GE(hits, 5);
        EXPECT_LE(hits, 10);
        EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(), [&](const std::string& line) {
            return line.find(std::string("failure reason: ") + c.reason) != std::string::npos;
        }));
    }
}

TEST_F(MissionScenarioTest, TheBotShootsASoldierThatIsAlreadyFiringBeforeOneNearerItsCrosshair) {
    // The game's content with the second gunman of mission 1 firing from the start.
    test::TempFolder content;
    std::filesystem::copy(DEADEYE_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    const auto layoutFile = content.Path() / "levels/Mission1.json";
    nlohmann::json layout = nlohmann::json::parse(test::TempFolder::ReadBytes(layoutFile));
    // Finds GunmanB by name and changes only him, so he is already firing when the bot picks its
    // first target.
    for (auto& child : layout["children"])
        if (child.value("name", "") == "GunmanB") child["overrides"]["AttackPlayerScript"]["StartFiringAtEnabled"] = true;
    test::TempFolder::WriteBytes(layoutFile, layout.dump());

    MissionRunOptions options;
    options.choice.mission = 1;
    options.bot = true;
    options.contentDir = content.Path().string();
    Log::BeginCapture();
    const MissionRunResult result = RunMission(options);
    const std::vector<std::string> transcript = Log::EndCapture();
    EXPECT_TRUE(result.succeeded());
    // Only the first aim matters; once the bot has fired, other soldiers may be alerted as well.
    const auto firstAim = std::find_if(transcript.begin(), transcript.end(), [](const std::string& line) {
        return line.find("bot aims at") != std::string::npos;
    });
    ASSERT_NE(firstAim, transcript.end());
    // The transcript names the target, so this is the bot's choice itself and not just the order
    // of kills.
    EXPECT_NE(firstAim->find("aims at GunmanB"), std::string::npos) << *firstAim;
}

// The bot is not switched on, so nobody fires and the run goes on to its limit of 20 seconds.
TEST_F(MissionScenarioTest, WithoutAPlayerAMissionRunsOutOfTimeAndTheTranscriptSaysItDidNotEnd) {
    MissionRunOptions options;
    options.maxSeconds = 20;
    Log::BeginCapture();
    const MissionRunResult result = RunMission(options);
    const std::vector<std::string> transcript = Log::EndCapture();
    EXPECT_EQ(result.outcome, MissionRunResult::Outcome::TimedOut);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.cashPaid, 0);
    const auto said = [&](const std::string& text) {
        return std::any_of(transcript.begin(), transcript.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("outcome: not ended (time limit reached)"));
    // Running out of time is an outcome of its own and must not be reported as a lost mission.
    EXPECT_FALSE(said("failure"));
}

TEST_F(MissionScenarioTest, AMissionOutsideTheListOrWithoutALayoutIsRefusedAndNothingRuns) {
    struct Case {
        int mission;
        const char* message;
    };
    // The content's mission list holds missions 0 to 9.
    const Case cases[] = {
        {10, "mission 10 is not in the mission list (missions 0 to 9)"},
        {2147483647, "mission 2147483647 is not in the mission list"},
    };
    // The cases are the first number past the list and the largest int, where adding one in a
    // range check would overflow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        MissionRunOptions options;
        options.choice.mission = c.mission;
        options.bot = true;
        Log::BeginCapture();
        const MissionRunResult result = RunMission(options);
        const std::vector<std::string> transcript = Log::EndCapture();
        EXPECT_EQ(result.outcome, MissionRunResult::Outcome::Refused);
        // A refusal exits with 2, apart from the 1 of a mission that was played and lost.
        EXPECT_EQ(result.exitStatus(), 2);
        EXPECT_EQ(result.frames, 0) << "no frame of an empty scene is played";
        // Refusal has to come before anything that writes, so the data folder holds no save
        // afterwards.
        EXPECT_FALSE(std::filesystem::exists(SniperConstants::dataFilepath())) << "nor is a save file started";
        EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(), [&](const std::string& line) {
            return line.find(c.message) != std::string::npos;
        }));
    }
}

// Here the mission number is in the list but its layout cannot be used. Both kinds of damage must
// end in the same refusal, and a broken reference must also be named in the transcript with its
// file and its place in it.
TEST_F(MissionScenarioTest, AMissionInTheListWithoutAUsableLayoutIsRefused) {
    struct Case {
        const char* name;
        int mission;
        std::function<void(const std::filesystem::path& content)> damage;
        const char* said;  // a line of the transcript besides the refusal
    };
    // Parses the file, lets the caller change the document in memory and writes the whole of it
    // back.
    const auto edit = [](const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json document = nlohmann::json::parse(test::TempFolder::ReadBytes(file));
        change(document);
        test::TempFolder::WriteBytes(file, document.dump());
    };
    const Case cases[] = {
        {"a mission record beyond the listed layouts", 10,
         [&](const std::filesystem::path& content) {
             // The list holds missions 0 to 9, so one more record makes 10 a valid number, while
             // no layout is added for it. The record points at an existing asset, so the layout is
             // the only thing lacking.
             edit(content / "data/static.json", [](nlohmann::json& records) {
                 records["fields"]["levelData"].push_back({{"asset", "data/levels/mission2.json"}});
             });
         },
         nullptr},
        {"a layout whose path into the scene leads nowhere", 1,
         [&](const std::filesystem::path& content) {
             // The layout still parses and only the reference to its first enemy leads nowhere, so
             // the fault comes to light when references are resolved.
             edit(content / "levels/Mission1.json", [](nlohmann::json& layout) {
                 layout["components"][0]["fields"]["enemies"][0]["ref"] = "Canvas/NoSuchObject";
             });
         },
         "levels/Mission1.json: /components/0/fields/enemies/0: no object \"Canvas/NoSuchObject\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder content;
        std::filesystem::copy(DEADEYE_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
        // The damage is done to this case's own copy, before the run loads it, so the cases do not
        // affect each other.
        c.damage(content.Path());

        MissionRunOptions options;
        options.choice.mission = c.mission;
        options.contentDir = content.Path().string();
        Log::BeginCapture();
        const MissionRunResult result = RunMission(options);
        const std::vector<std::string> transcript = Log::EndCapture();
        EXPECT_EQ(result.outcome, MissionRunResult::Outcome::Refused);
        const auto said = [&](const std::string& text) {
            return std::any_of(transcript.begin(), transcript.end(),
                               [&](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        EXPECT_TRUE(said("mission " + std::to_string(c.mission) + " has no layout in the gameplay scene"));
        // The first case has no further line to look for; its null must not reach said(), which
        // builds a std::string from it.
        if (c.said) {
            EXPECT_TRUE(said(c.said));
        }
    }
}

// Five launches share one data folder, so each process finds the save that the earlier ones left.
TEST_F(MissionScenarioTest, TheRunCommandPrintsTheTranscriptAndExitsByTheOutcome) {
    test::TempFolder data;
    const auto won = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mode", "0", "--mission", "0",
                                       "--bot", "--seed", "1"});
    EXPECT_EQ(won.status, 0) << won.output;
    EXPECT_NE(won.output.find("bot fires at Guard"), std::string::npos) << won.output;
    EXPECT_NE(won.output.find("outcome: success"), std::string::npos);
    EXPECT_NE(won.output.find("pay: 300 cash, 10 coins"), std::string::npos);
    EXPECT_NE(won.output.find("missions unlocked: 2"), std::string::npos);

    // A loss must not take back the unlock from the first launch. On a new save, losing this
    // mission would leave the count at 1, so the 2 comes from the shared folder.
    const auto lost = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mission", "1", "--bot",
                                        "--shoot-civilians", "--seed", "2"});
    EXPECT_EQ(lost.status, 1) << lost.output;
    EXPECT_NE(lost.output.find("outcome: failure"), std::string::npos);
    EXPECT_NE(lost.output.find("missions unlocked: 2"), std::string::npos) << "the first run's unlock stays";

    // Only missions 0 and 1 are open by now, yet missions 2 and 3 are played: the command does not
    // require a mission to be unlocked.
    const auto killed = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mode", "0", "--mission", "2",
                                          "--bot", "--idle-seconds", "15", "--seed", "3"});
    EXPECT_EQ(killed.status, 1) << killed.output;
    EXPECT_NE(killed.output.find("bot idles for 15 s of game time"), std::string::npos) << killed.output;
    EXPECT_NE(killed.output.find("failure reason: sniped, player health 0"), std::string::npos) << killed.output;

    // The same idle time as on mission 2 but a different failure reason: the reason belongs to the
    // mission, and the status is 1 either way.
    const auto outgunned = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mode", "0", "--mission", "3",
                                             "--bot", "--idle-seconds", "15", "--seed", "1"});
    EXPECT_EQ(outgunned.status, 1) << outgunned.output;
    EXPECT_NE(outgunned.output.find("failure reason: killed, player health 0"), std::string::npos) << outgunned.output;

    // The number is a valid int, so it gets past the reading of the arguments and is refused by
    // the mission list, with status 2.
    const auto refused = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--mission", "2147483647"});
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("is not in the mission list"), std::string::npos) << refused.output;
}

}  // namespace
}  // namespace deadeye
