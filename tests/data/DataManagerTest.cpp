// The progress manager: first run, loading, saving rules, unlocks, upgrades and the wallet.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include "app/SaveTool.h"
#include "data/CashCoinCalculation.h"
#include "data/DataManager.h"
#include "data/SaveOperations.h"
#include "data/SniperConstants.h"
#include "data/SaveFixtureCases.h"
#include "data/save/SaveFileReader.h"
#include "data/save/SaveRecordJson.h"
#include "platform/app/Application.h"
#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/files/FileFaults.h"
#include "platform/files/SafeFile.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Runs the progress manager against a save file in a temporary folder and a replaceable preference
// store, then compares what it holds in memory with what reached the disk. The save path resolves
// inside the folder, so a test places its file and preferences before Create, which loads or
// writes the file before it returns. Progress lives in the save record, while the coin and cash
// balances live in the preferences, so the two are checked separately. Calls to Step advance the
// frames that first-frame work, delayed events and object destruction wait for.
class DataManagerTest : public test::TestWorld {
protected:
    // The folder member is built before this body runs, so its path is ready here. The fresh
    // in-memory store keeps balances of one test from reaching the next.
    DataManagerTest() {
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    }
    // Clears the process-wide path while the folder still exists; members are destroyed after this
    // body.
    ~DataManagerTest() override { Application::SetPersistentDataPath(""); }

    DataManager* Create() { return GameObject::Create("DataManager")->AddComponent<DataManager>(); }
    std::filesystem::path SavePath() const { return SniperConstants::dataFilepath(); }
    // A file that can't be read gives an empty vector, so a missing save shows up as a byte
    // mismatch in the comparison.
    std::vector<std::uint8_t> FileBytes() const {
        std::string error;
        return SafeFile::ReadAll(SavePath(), error).value_or(std::vector<std::uint8_t>{});
    }
    // Call it before Create, which reads the file. A failed assertion here returns only from this
    // helper, and the calling test goes on.
    void PlaceFixture(const std::string& name) {
        std::string error;
        ASSERT_TRUE(SafeFile::WriteAtomically(SavePath(), test::SaveFixtureCases::Bytes(name), error)) << error;
    }
    static std::vector<std::uint8_t> FileBytesOf(const std::filesystem::path& file) {
        std::string error;
        return SafeFile::ReadAll(file.string(), error).value_or(std::vector<std::uint8_t>{});
    }
    // Decodes the file afresh on each call, so the result owes nothing to the manager's memory. A
    // failed decode marks the test as failed and hands back a default record, because a fatal
    // assertion can't be used in a function that returns a value.
    GameSaveData OnDisk() const {
        auto decoded = SaveFileReader::Decode(FileBytes());
        EXPECT_TRUE(decoded.Ok());
        return decoded.Ok() ? decoded.Record() : GameSaveData();
    }

    test::TempFolder folder;
};

TEST_F(DataManagerTest, FirstRunWritesTheReferenceFileAndSeedsTheBalances) {
    EXPECT_EQ(SavePath().filename().string(), Application::identifier() + "dataFile.txt");
    DataManager* manager = Create();
    // Compared before any Step, so the first-run file must be complete when Create returns.
    EXPECT_EQ(FileBytes(), test::SaveFixtureCases::Bytes("first-run.bin"));
    EXPECT_TRUE(Logged("Data File created"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 250);
    EXPECT_FALSE(manager->CheckGunLocked(0));
    // The starting rifle is already in the record, but its preference key and the mission's are
    // set in the manager's first frame.
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("gun_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level_0"), 1);
    // The bare key without an index is expected too; only its presence is checked, not its value.
    EXPECT_TRUE(PlayerPrefs::HasKey("gun_"));
}

// The manager's first frame sets the starting rifle and mission with one commit of the store file.
TEST_F(DataManagerTest, TheFirstFrameSetsTheStartingKeysInOneCommit) {
    FileFaults::Arm(-1, 0);  // the store reaches its file through the seam
    PlayerPrefs::Install(SqlitePreferenceStore::OpenInFolder(folder.Path()));
    Create();
    // Armed again after Create, so the count covers only the syncs of the one frame that follows.
    FileFaults::Arm(-1, 0, "fsync");
    Step();
    const long syncs = FileFaults::Calls();
    FileFaults::Disarm();
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("gun_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level_0"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("gun_"));
    // Replaces the store while the folder holding its database still exists; the folder goes with
    // the fixture after the test body.
    PlayerPrefs::Install(nullptr);
}

TEST_F(DataManagerTest, ExistingFileIsLoadedAndBalancesAreLeftAlone) {
    PlaceFixture("eight-rifles.bin");
    // Differs from the first-run seed of 10, so seeding by mistake would show.
    PlayerPrefs::SetInt("coins", 777);
    DataManager* manager = Create();
    EXPECT_EQ(SaveRecordJson::ToJson(manager->dataContainer), test::SaveFixtureCases::Named("eight-rifles.bin").decoded);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 777);
    EXPECT_FALSE(Logged("Data File created"));
}

TEST_F(DataManagerTest, UnreadableFileIsKeptAsideAndANewRecordStartsWithoutTouchingBalances) {
    std::vector<std::uint8_t> torn = test::SaveFixtureCases::Bytes("eight-rifles.bin");
    // Half of a valid file ends inside the record, so decoding has to fail.
    torn.resize(torn.size() / 2);
    std::string error;
    ASSERT_TRUE(SafeFile::WriteAtomically(SavePath(), torn, error));
    PlayerPrefs::SetInt("coins", 4321);
    PlayerPrefs::SetInt("cash", 99);
    DataManager* manager = Create();

    // Matches on a part of the name, since the test does not fix what follows the marker. Exactly
    // one such file may exist, and it must hold the damaged bytes unchanged.
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().string().find(".corrupt-") != std::string::npos) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(SafeFile::ReadAll(aside[0], error).value(), torn);
    EXPECT_TRUE(Logged(aside[0].string()));
    // The seeds of 10 and 250 belong to a run with no file at all. Here the player's balances
    // outlive the lost record, although the new file equals the first-run one.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4321);
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 99);
    EXPECT_EQ(manager->GetTotalLevelsUnlocked(), 1);
    EXPECT_EQ(FileBytes(), test::SaveFixtureCases::Bytes("first-run.bin"));
}

TEST_F(DataManagerTest, SelectingARifleWritesTheRightSetAndSaves) {
    DataManager* manager = Create();
    // The index decides which field follows the selection: 4 moves lastSelectedGun and leaves
    // selectedRifel at 0, while 7 sets selectedRifel to 2 and leaves lastSelectedGun at 4.
    manager->SetSelectedGun(4);
    EXPECT_EQ(manager->LastSelectedGun(), 4);
    EXPECT_EQ(manager->SelectedRifel(), 0);
    manager->SetSelectedGun(7);
    EXPECT_EQ(manager->SelectedRifel(), 2);
    EXPECT_EQ(manager->LastSelectedGun(), 4);
    GameSaveData saved = OnDisk();
    EXPECT_EQ(saved.selectedGun, 7);
    EXPECT_EQ(saved.selectedRifel, 2);
    EXPECT_EQ(saved.lastSelectedGun, 4);
}

TEST_F(DataManagerTest, NextLevelUnlockStopsAtTheCapWithoutWriting) {
    DataManager* manager = Create();
    manager->NextLevelUnlock();
    EXPECT_EQ(OnDisk().totalLevelsUnlocked, 2);
    // Puts the record at the cap of 20 directly. With the file removed next, a save would have to
    // create it again, so its absence proves that nothing was written.
    manager->dataContainer.totalLevelsUnlocked = 20;
    std::filesystem::remove(SavePath());
    manager->NextLevelUnlock();
    EXPECT_EQ(manager->GetTotalLevelsUnlocked(), 20);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(DataManagerTest, RifleUnlockAndUpgradeLevels) {
    DataManager* manager = Create();
    int unlocked = 0;
    manager->UnlockedGunEvent.AddListener([&] { ++unlocked; });
    // The result has three ranges: -2 for a rifle not owned, -1 for an owned rifle without this
    // upgrade, and 0 or more for the stored level.
    EXPECT_EQ(manager->GetGunsUpdate(3, "scopeUpdate"), -2);
    EXPECT_TRUE(Logged("Unlock Gun First"));
    manager->UpdateGunsDataModelUpdate(3, "scopeUpdate", 0);  // not owned: ignored
    manager->UnlockGunWithIndex(3);
    EXPECT_EQ(unlocked, 0);  // raised once the save routine, which waits a frame, has ended
    Step(1.0 / 60, 2);
    EXPECT_EQ(unlocked, 1);
    // Still -1, which also shows that the update tried before the unlock left nothing behind.
    EXPECT_EQ(manager->GetGunsUpdate(3, "scopeUpdate"), -1);
    EXPECT_TRUE(OnDisk().gunsModels->Contains("gun_3"));
    manager->UpdateGunsDataModelUpdate(3, "scopeUpdate", 0);
    EXPECT_EQ(manager->GetGunsUpdate(3, "scopeUpdate"), 0);
    EXPECT_EQ(*OnDisk().gunsModels->Find("gun_3")->update.Find("scopeUpdate"), 0);

    // An owned rifle raises the event again without writing the file.
    std::filesystem::remove(SavePath());
    manager->UnlockGunWithIndex(3);
    EXPECT_EQ(unlocked, 2);  // at once
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(DataManagerTest, ModeUnlocksStayInMemoryUntilTheNextSave) {
    DataManager* manager = Create();
    manager->UnlockMode(1);
    // The repeated unlock must not add a second entry.
    manager->UnlockMode(1);
    EXPECT_EQ(manager->dataContainer.modes->Items(), (std::vector<std::string>{"mode_0", "mode_1"}));
    EXPECT_TRUE(manager->CheckModeLocked(2));
    // The file still has only mode 0 from the first run, as unlocking a mode does not save.
    EXPECT_EQ(OnDisk().modes->Size(), 1u);
    manager->UnlockSpecialMode();
    EXPECT_TRUE(manager->newModeUnlocked);
    manager->UnlockAllMode();
    EXPECT_FALSE(manager->CheckModeLocked(2));
    // Any save writes the whole record, so this mission unlock carries the waiting modes along.
    // Their order is that of unlocking: the special mode added mode_3, then UnlockAllMode appended
    // only the missing mode_2.
    manager->NextLevelUnlock();
    EXPECT_EQ(OnDisk().modes->Items(), (std::vector<std::string>{"mode_0", "mode_1", "mode_3", "mode_2"}));

    manager->dataContainer.modes.reset();
    // Asked before mode 0 on purpose: the query for mode 0 creates the list, and this one must
    // cope without it.
    EXPECT_TRUE(manager->CheckModeLocked(1));
    EXPECT_FALSE(manager->CheckModeLocked(0));  // repairs the record with mode 0
    EXPECT_EQ(manager->dataContainer.modes->Items(), std::vector<std::string>{"mode_0"});
}

TEST_F(DataManagerTest, SecondManagerIsDiscardedAndTheFirstKeepsServing) {
    DataManager* first = Create();
    first->NextLevelUnlock();
    DataManager* second = Create();
    // A Ref turns false once its object is destroyed, which a raw pointer can't show. The
    // destruction is checked after a frame.
    Ref<DataManager> secondRef(second);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(DataManager::Instance(), first);
    EXPECT_EQ(DataManager::Instance()->GetTotalLevelsUnlocked(), 2);
}

TEST_F(DataManagerTest, IncreaseCoinsRefreshesTheCurrencyDisplay) {
    DataManager* manager = Create();
    GameObject* display = GameObject::Create("Currency");
    auto* label = GameObject::Create("CoinsLabel", display->transform())->AddComponent<Text>();
    // Made inactive before the component is added, so the component is not enabled on creation and
    // the label stays blank.
    display->SetActive(false);
    auto* calculation = display->AddComponent<CashCoinCalculation>();
    calculation->coins.push_back(Ref<Text>(label));
    manager->IncreaseCoins(50);
    EXPECT_EQ(label->text, "");  // never enabled yet
    // Enabling reads the stored balance: the seed of 10 plus the 50 credited while the display was
    // inactive.
    display->SetActive(true);
    EXPECT_EQ(label->text, "60");
    // Refreshes the active display inside the call, with no frame between credit and check.
    manager->IncreaseCoins(5);
    EXPECT_EQ(label->text, "65");
}

TEST_F(DataManagerTest, CoinCreditsHoldTheBalanceWithinZeroAndTheLargestAmount) {
    struct Case {
        int balance, credit, expected;
    };
    constexpr int kLargest = std::numeric_limits<int>::max();
    // 2147483640 is 7 below the largest int, so a credit of 50 would overflow by 43 and is held at
    // the limit. At the other end, 10 - 50 would be -40 and is held at 0.
    const Case cases[] = {
        {2147483640, 50, kLargest}, {50, kLargest, kLargest}, {kLargest, kLargest, kLargest},
        {10, -50, 0}, {10, 50, 60},
    };
    DataManager* manager = Create();
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("coins", c.balance);
        manager->IncreaseCoins(c.credit);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), c.expected) << c.balance << " + " << c.credit;
    }
}

TEST_F(DataManagerTest, AModeListMadeForARecordWithoutOneKeepsModeZero) {
    const std::vector<std::pair<const char*, std::function<void(DataManager&)>>> unlocks{
        {"UnlockMode(1)", [](DataManager& m) { m.UnlockMode(1); }},
        {"UnlockSpecialMode", [](DataManager& m) { m.UnlockSpecialMode(); }},
        {"UnlockAllMode", [](DataManager& m) { m.UnlockAllMode(); }},
        {"CheckModeLocked(0)", [](DataManager& m) { m.CheckModeLocked(0); }},
    };
    DataManager* manager = Create();
    for (const auto& [name, unlock] : unlocks) {
        SCOPED_TRACE(name);
        // Each entry starts without a list, so none can lean on the one made by the entry before.
        manager->dataContainer.modes.reset();
        unlock(*manager);
        ASSERT_TRUE(manager->dataContainer.modes);
        // Checked before CheckModeLocked(0), which repairs the list itself and would hide a
        // missing mode 0.
        EXPECT_EQ(manager->dataContainer.modes->Items().front(), "mode_0");
        EXPECT_FALSE(manager->CheckModeLocked(0));
    }
}

TEST_F(DataManagerTest, EverySaveReachesTheFileInsideTheCallEvenWhileTheManagersObjectIsInactive) {
    const std::vector<std::pair<const char*, std::function<void(DataManager&)>>> saves{
        {"NextLevelUnlock", [](DataManager& m) { m.NextLevelUnlock(); }},
        {"SetSelectedGun", [](DataManager& m) { m.SetSelectedGun(6); }},
        {"SetLastSelectedGun", [](DataManager& m) { m.SetLastSelectedGun(3); }},
        {"UpdateGunsDataModelUpdate", [](DataManager& m) { m.UpdateGunsDataModelUpdate(0, "scopeUpdate", 2); }},
    };
    DataManager* manager = Create();
    Step();
    // Routines stop with an inactive object, so a save that left its write to a later frame would
    // never reach the file.
    manager->gameObject()->SetActive(false);
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        save(*manager);
        // No Step comes between the save and this read. The comparison also covers modification
        // counts and table lengths, not just the visible values.
        EXPECT_TRUE(OnDisk() == manager->dataContainer) << "the file holds what is in memory";
    }
    EXPECT_EQ(OnDisk().totalLevelsUnlocked, 2);
}

TEST_F(DataManagerTest, TheSaveToolWritesOnlyWhenEveryOperationIsAccepted) {
    struct Case {
        std::vector<std::string> operations;
        const char* message;  // empty when every operation is accepted
    };
    // In the refused lists with several operations, valid ones come before the bad one, such as
    // "levels 3" before the update of rifle 4. Writing after each operation would therefore leave
    // a changed file.
    const Case cases[] = {
        {{"airport", "0"}, "\"0\" is not a whole number of 1 or more"},
        {{"gun", "3", "levels", "2", "explode"}, "unknown operation \"explode\""},
        {{"levels", "3", "update", "4", "scopeUpdate", "1"}, "rifle 4 is not owned"},
        {{"airport", "2", "gun", "3"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operations.front() + " " + c.operations.back());
        // Each list runs without a file and over a copy of the first-run file, since a refusal
        // must neither create nor alter one.
        for (const bool existing : {false, true}) {
            const std::filesystem::path file = folder.Path() / "tool.bin";
            std::filesystem::remove(file);
            if (existing) test::TempFolder::WriteBytes(file, test::TempFolder::ReadBytes(test::FixturePath("savefiles/first-run.bin")));
            const std::string before = existing ? test::TempFolder::ReadBytes(file) : "";
            std::ostringstream err;
            const int status = ApplySaveOperations(file.string(), c.operations, err);
            if (*c.message) {
                EXPECT_EQ(status, 1);
                EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
                EXPECT_EQ(std::filesystem::exists(file), existing) << "a refusal creates no file";
                if (existing) {
                    EXPECT_EQ(test::TempFolder::ReadBytes(file), before) << "a refusal changes nothing";
                }
            } else {
                EXPECT_EQ(status, 0) << err.str();
                auto decoded = SaveFileReader::Decode(FileBytesOf(file));
                ASSERT_TRUE(decoded.Ok());
                EXPECT_EQ(decoded.Record().totalLevelsUnlockedAirport, 2);
                EXPECT_TRUE(decoded.Record().gunsModels->Contains("gun_3"));
            }
        }
    }
}

// The base fixture takes no parameter, so the parameter interface is mixed in beside it.
class SaveOperationsTest : public DataManagerTest, public ::testing::WithParamInterface<test::SaveFixtureCase> {};

TEST_P(SaveOperationsTest, ReplayingThroughTheManagerWritesTheReferenceBytes) {
    DataManager* manager = Create();
    std::istringstream words(GetParam().operations);
    std::vector<std::string> operations{std::istream_iterator<std::string>(words), {}};
    std::string error;
    ASSERT_TRUE(SaveOperations::Apply(*manager, operations, error)) << error;
    // Some operations, such as mode unlocks, change memory only, so a final save is needed. The
    // bytes are read without a Step, so the routine must write before its first wait.
    manager->StartRoutine(manager->SaveGameFile());
    EXPECT_EQ(FileBytes(), test::SaveFixtureCases::Bytes(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveOperationsTest, ::testing::ValuesIn(test::SaveFixtureCases::All()));

TEST_F(DataManagerTest, BadOperationsAreRefusedByName) {
    DataManager* manager = Create();
    std::string error;
    for (const auto& [words, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"explode"}, "unknown operation \"explode\""},
             {{"gun"}, "\"gun\" needs a number"},
             {{"gun", "-3"}, "\"-3\" is not a whole number of 0 or more"},
             {{"update", "4", "scopeUpdate", "1"}, "rifle 4 is not owned"},
             {{"levels", "99"}, "missions can only be unlocked up to 20, never locked again"}}) {
        EXPECT_FALSE(SaveOperations::Apply(*manager, words, error));
        // The same string is reused for each case and compared whole, so a refusal must replace
        // the old message rather than append to it.
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace deadeye
