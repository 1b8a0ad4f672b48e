// The progress manager on a save file it cannot read: nothing is moved or written over, the run
// plays from memory and says its progress is not saved.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "data/DataManager.h"
#include "data/SaveFixtureCases.h"
#include "data/SniperConstants.h"
#include "platform/app/Application.h"
#include "platform/files/FileFaults.h"
#include "platform/files/SafeFile.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;

// Runs the progress manager against a save file that cannot be read and checks that the run goes
// on without touching it. Each case names a system call to fail and its error code, or leaves the
// call empty to put a directory where the file belongs. The fixture gives every test its own
// folder and in-memory preferences. The test sets up the file, arms the fault only while the
// manager is created, then makes progress and compares the disk with its earlier state.
struct ReadFault {
    const char* name;
    const char* call;  // the failing call, every time; empty for a directory at the path
    int error;
};

const ReadFault kReadFaults[] = {
    {"OpenFails", "open", EIO},
    {"ReadFails", "read", EIO},
    {"ReadFindsNoSpace", "read", ENOSPC},
    {"InspectFails", "fstat", EIO},
    {"DirectoryInTheWay", "", 0},
};

class SaveFileReadFaultTest : public test::TestWorld, public testing::WithParamInterface<ReadFault> {
protected:
    SaveFileReadFaultTest() {
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    }
    ~SaveFileReadFaultTest() override {
        // Fault and data path are process-wide, so they are reset even when a test stops early.
        // The folder member is destroyed only after this body.
        FileFaults::Disarm();
        Application::SetPersistentDataPath("");
    }
    test::TempFolder folder;
};

TEST_P(SaveFileReadFaultTest, PlaysFromMemoryAndLeavesTheFileAsItIs) {
    const fs::path path = SniperConstants::dataFilepath();
    const std::vector<std::uint8_t> good = test::SaveFixtureCases::Bytes("eight-rifles.bin");
    std::string error;
    if (*GetParam().call == '\0') {
        // Creating a child makes the path itself a directory and leaves something inside whose
        // survival can be checked later.
        fs::create_directories(path / "inside");
    } else {
        ASSERT_TRUE(SafeFile::WriteAtomically(path, good, error)) << error;
    }
    // Set before loading, so a manager that took the unreadable file for a first run would show by
    // changing this balance.
    PlayerPrefs::SetInt(SniperConstants::coins, 4321);

    FileFaults::Arm(0, GetParam().error, GetParam().call, 1'000'000);
    DataManager* manager = GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Disarmed at once, so the later steps and the final read work on the real disk. Nothing but
    // the manager's own restraint then keeps the file from being overwritten.
    FileFaults::Disarm();
    EXPECT_TRUE(Logged("it is left as it is and progress of this run is kept in memory only"));
    EXPECT_EQ(manager->GetTotalLevelsUnlocked(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(SniperConstants::coins), 4321) << "no first-run credit over the balances";

    // Unlocking a level and stepping the world gives the manager something to save after the fault
    // is gone.
    manager->NextLevelUnlock();
    Step();
    EXPECT_NE(manager->UnsavedReason().find("could not be read"), std::string::npos) << manager->UnsavedReason();
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    if (*GetParam().call == '\0') {
        EXPECT_TRUE(fs::is_directory(path / "inside"));
    } else {
        EXPECT_EQ(SafeFile::ReadAll(path, error).value(), good);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileReadFaultTest, testing::ValuesIn(kReadFaults),
                         [](const testing::TestParamInfo<ReadFault>& info) { return info.param.name; });

}  // namespace
}  // namespace deadeye
