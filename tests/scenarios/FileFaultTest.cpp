// Every file call of `save apply` and of a won mission made to fail in turn (EIO, then ENOSPC):
// nothing that was on disk is lost, moved aside or torn, and a run says whenever what it reports
// did not reach the disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "app/MissionRun.h"
#include "app/SaveTool.h"
#include "data/SniperConstants.h"
#include "data/save/SaveFileReader.h"
#include "platform/app/Application.h"
#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/files/FileFaults.h"
#include "platform/files/SafeFile.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;

// Each file call is failed once with each of these, so a scenario of 10 calls is played 20 times.
constexpr int kErrors[] = {EIO, ENOSPC};

// The save file's unlocked missions and owned rifle 2, or -1 when it cannot be read or decoded.
struct SavedProgress {
    int unlocked = -1;
    bool ownsRifle2 = false;
};

// Both early returns hand back the defaults, so a file that is gone or damaged gives -1 and can't
// be taken for a real count of missions. A record without a gun list counts as not owning the
// rifle.
SavedProgress ReadProgress(const fs::path& file) {
    std::string error;
    auto bytes = SafeFile::ReadAll(file, error);
    if (!bytes) return {};
    auto decoded = SaveFileReader::Decode(*bytes);
    if (!decoded.Ok()) return {};
    const auto& record = decoded.Record();
    return {record.totalLevelsUnlocked, record.gunsModels && record.gunsModels->Contains("gun_2")};
}

// Names in the folder that a run must never leave: aside copies and save temporaries.
std::vector<std::string> Debris(const fs::path& folder) {
    // Looks only at the folder's top level and matches the markers anywhere in a name, since they
    // may be followed by more text.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos || name.find(".tmp-") != std::string::npos) found.push_back(name);
    }
    return found;
}

class FileFaultTest : public testing::Test {
protected:
    FileFaultTest() { Log::SetStderrEnabled(false); }
    // The faults, the preference store and the data path are global, so they are put back here
    // even when an assertion leaves a test early. Faults are disarmed first, so that closing the
    // store can't run into one.
    ~FileFaultTest() override {
        FileFaults::Disarm();
        PlayerPrefs::Install(nullptr);
        Application::SetPersistentDataPath("");
        Log::SetStderrEnabled(true);
    }
};

TEST_F(FileFaultTest, SaveApplyKeepsTheOldOrTheNewRecordAndSaysWhenItFailed) {
    test::TempFolder folder;
    const fs::path file = folder.Path() / "progress.dat";
    std::ostringstream ignored;
    ASSERT_EQ(ApplySaveOperations(file.string(), {"new", "levels", "4"}, ignored), 0) << ignored.str();
    const std::string good = test::TempFolder::ReadBytes(file);

    // Call index -1 matches no call, so nothing fails and the calls are merely counted. That count
    // sets how many positions the loops below go through.
    FileFaults::Arm(-1, 0);
    ASSERT_EQ(ApplySaveOperations(file.string(), {"gun", "2"}, ignored), 0);
    const long calls = FileFaults::Calls();
    // With a count of zero the loop would run no case and the test would pass without checking a
    // thing.
    ASSERT_GT(calls, 5);

    for (const int error : kErrors) {
        for (long call = 0; call < calls; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " fails with " + std::strerror(error));
            // The good record is put back before arming, so every case starts from the same file
            // without rifle 2 and the restore itself can't be hit by the fault.
            test::TempFolder::WriteBytes(file, good);
            std::ostringstream err;
            FileFaults::Arm(call, error);
            const int status = ApplySaveOperations(file.string(), {"gun", "2"}, err);
            // Disarmed before the file is read back, or the check itself could meet the fault.
            FileFaults::Disarm();

            const SavedProgress saved = ReadProgress(file);
            EXPECT_EQ(saved.unlocked, 4) << "the record on disk is the old or the new one, never a first run";
            // Success obliges the new record to be there. Failure must be reported, but may leave
            // either record, as the fault can come after the new one is in place.
            if (status == 0) EXPECT_TRUE(saved.ownsRifle2) << "a plain success must be on disk";
            else EXPECT_NE(err.str().find("not saved"), std::string::npos) << err.str();
            // A leftover temporary is tolerated after a failed save, but an aside copy is not,
            // because the file was sound.
            for (const std::string& name : Debris(folder.Path())) {
                EXPECT_NE(name.find(".tmp-"), std::string::npos) << name << " is an aside copy of a sound file";
            }
            // The next save that succeeds clears what an interrupted one left behind.
            ASSERT_EQ(ApplySaveOperations(file.string(), {"gun", "2"}, err), 0) << err.str();
            EXPECT_TRUE(Debris(folder.Path()).empty());
        }
    }
}

class WonMissionFaultTest : public FileFaultTest {
protected:
    // Opens the store and plays mission 1, which the bot wins, on the folder.
    static MissionRunResult PlayMissionOne(const fs::path& folder) {
        // The data path and the store must point at the same folder before the mission starts, as
        // the save file is found through the path and the balances through the store.
        Application::SetPersistentDataPath(folder.string());
        PlayerPrefs::Install(SqlitePreferenceStore::OpenInFolder(folder));
        MissionRunOptions options;
        options.choice.mission = 1;
        options.bot = true;
        // The seed is fixed so that runs from the same folder play alike; only then does a call
        // number counted in the clean run mean the same call in a run with a fault.
        options.seed = 8;
        MissionRunResult result = RunMission(options);
        // Closing happens inside this method, while the caller's faults are still armed, so
        // closing is part of what is put to the test.
        PlayerPrefs::Install(nullptr);  // closes the file
        return result;
    }
    struct Balances {
        int cash, coins;
        // Compares both fields, so cash paid without its coins equals neither the old nor the new
        // balances.
        bool operator==(const Balances&) const = default;
    };
    // Opens the store afresh to see what reached the disk. A balance that is absent reads as -1,
    // which shows up as a loss.
    static Balances ReadBalances(const fs::path& folder) {
        auto store = SqlitePreferenceStore::OpenInFolder(folder);
        return {store->GetInt(SniperConstants::cash, -1), store->GetInt(SniperConstants::coins, -1)};
    }
    static void CopyFolder(const fs::path& from, const fs::path& to) {
        // The target is emptied first, so nothing an earlier case left there survives into the
        // next.
        fs::remove_all(to);
        fs::copy(from, to, fs::copy_options::recursive);
    }
};

TEST_F(WonMissionFaultTest, PayAndUnlockAreKeptWholeOrReportedAsNotKept) {
    test::TempFolder scratch;
    const fs::path start = scratch.Path() / "start", folder = scratch.Path() / "run";
    fs::create_directories(start);
    Application::SetPersistentDataPath(start.string());
    {
        PlayerPrefs::Install(SqlitePreferenceStore::OpenInFolder(start));
        MissionRunOptions first;
        first.bot = true;
        ASSERT_TRUE(RunMission(first).succeeded());
        // The store is closed before the folder is read and copied.
        PlayerPrefs::Install(nullptr);
    }
    const Balances before = ReadBalances(start);
    const int unlockedBefore = ReadProgress(SniperConstants::dataFilepath()).unlocked;
    // The first win leaves 2 missions unlocked, so a kept win of mission 1 must show 3.
    ASSERT_EQ(unlockedBefore, 2);

    CopyFolder(start, folder);
    FileFaults::Arm(-1, 0);
    const MissionRunResult clean = PlayMissionOne(folder);
    const long calls = FileFaults::Calls();
    FileFaults::Disarm();
    ASSERT_TRUE(clean.succeeded());
    // The clean run is the yardstick for pay and call count, so it must have kept everything.
    ASSERT_TRUE(clean.notKept.empty());
    const Balances paid{before.cash + clean.cashPaid, before.coins + clean.coinsPaid};
    // If the mission paid nothing, the old and new balances would be the same and the checks below
    // could not tell them apart.
    ASSERT_NE(paid, before);

    for (const int error : kErrors) {
        for (long call = 0; call < calls; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " fails with " + std::strerror(error));
            CopyFolder(start, folder);
            FileFaults::Arm(call, error);
            const MissionRunResult result = PlayMissionOne(folder);
            FileFaults::Disarm();

            // A failing file call must not change how the mission itself ends.
            EXPECT_TRUE(result.succeeded());
            const Balances after = ReadBalances(folder);
            // With 100 cash and 10 coins before and a pay of 50 and 5, only 100/10 and 150/15
            // pass; 150/10 fails.
            EXPECT_TRUE(after == before || after == paid)
                << "cash " << after.cash << ", coins " << after.coins << ": paid in part or lost";
            Application::SetPersistentDataPath(folder.string());
            const int unlocked = ReadProgress(SniperConstants::dataFilepath()).unlocked;
            EXPECT_TRUE(unlocked == unlockedBefore || unlocked == unlockedBefore + 1) << unlocked;
            // The rule runs one way: a run that reports a loss may still have kept its pay or its
            // unlock.
            if (result.notKept.empty()) {
                EXPECT_EQ(after, paid) << "a run that says nothing was lost kept its pay";
                EXPECT_EQ(unlocked, unlockedBefore + 1) << "and its unlock";
            }
            // Stricter than for `save apply`: here not even a temporary may remain.
            for (const std::string& name : Debris(folder)) ADD_FAILURE() << "left " << name;
        }
    }
}

}  // namespace
}  // namespace deadeye
