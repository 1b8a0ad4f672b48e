// Progress, unlocks and the wallet, persisted to the save file.
#include "data/DataManager.h"

#include "data/CashCoinCalculation.h"
#include "data/SniperConstants.h"
#include "data/WalletBalance.h"
#include "data/save/SaveFileReader.h"
#include "data/save/SaveFileWriter.h"
#include "platform/files/SafeFile.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps one progress record in memory and mirrors it to a save file, while the cash and coins
// balances live in the preferences. Awake loads the record, which ends in one of four ways: the
// decoded file, a new first-run record, a fresh record after a damaged file was moved aside, or
// play from memory. Later changes edit dataContainer, and those that are persisted go through
// WriteRecord, which obeys deferSaving and savesRefused_.
DEADEYE_REGISTER(DataManager)

void DataManager::Reflect(Reflector<DataManager>& r) {
    r.base<Behaviour>();
    r.field("showLevelSelection", &DataManager::showLevelSelection).field("allStaticData", &DataManager::allStaticData);
    r.field("totalLevel", &DataManager::totalLevel).field("totalLevelsAirport", &DataManager::totalLevelsAirport);
    r.method("NextLevelUnlock", &DataManager::NextLevelUnlock).method("UnlockAllMode", &DataManager::UnlockAllMode);
    r.method("UnlockSpecialMode", &DataManager::UnlockSpecialMode).method("IncreaseCoins", &DataManager::IncreaseCoins);
    r.method("UnlockGunWithIndex", &DataManager::UnlockGunWithIndex);
}

void DataManager::Awake() {
    SingletonBase::Awake();
    LoadSaveDataFile();
}

std::string DataManager::SavePath() const {
    return saveFilePath.empty() ? SniperConstants::dataFilepath() : saveFilePath;
}

void DataManager::Start() {
    // One commit for the starting rifle and mission, not one each.
    PreferenceChanges owned{{"gun_0", 1}, {"level_0", 1}};
    if (!PlayerPrefs::HasKey(SniperConstants::gunSelected)) owned.emplace_back(SniperConstants::gun, 0);
    PlayerPrefs::SetAll(std::move(owned));
}

void DataManager::LoadSaveDataFile() {
    const std::string path = SavePath();
    std::string error;
    SafeFile::ReadFailure failure = SafeFile::ReadFailure::Missing;
    auto bytes = SafeFile::ReadAll(path, error, &failure);
    // Only a missing file counts as a first run, because that path also resets the balances; any
    // other read failure must not reach it.
    if (!bytes && failure == SafeFile::ReadFailure::Missing) return CreateDataSaveFile();
    if (!bytes) return PlayFromMemory(error);
    SaveDecodeResult decoded = SaveFileReader::Decode(*bytes);
    if (!decoded.Ok()) return RecoverFromDamagedFile(decoded.Error().Describe());
    dataContainer = std::move(decoded.Record());
}

void DataManager::PlayFromMemory(const std::string& reason) {
    FillFirstRunRecord();
    // What could not be read may still be a good record: it is neither moved nor written over.
    savesRefused_ = "the save file " + SavePath() + " could not be read (" + reason + ")";
    // Set at once, so UnsavedReason already tells why progress is not on disk before the first
    // write is tried.
    unsaved_ = savesRefused_;
    Log::Line("The save file ", SavePath(), " cannot be read (", reason,
              "); it is left as it is and progress of this run is kept in memory only");
}

void DataManager::RecoverFromDamagedFile(const std::string& reason) {
    const std::string path = SavePath();
    std::string moveError;
    auto aside = SafeFile::MoveAside(path, moveError);
    // Writing a new record while the damaged file is still in place would replace its only copy,
    // so a failed move ends in memory-only play.
    if (!aside) return PlayFromMemory(reason + "; it cannot be moved aside: " + moveError);
    FillFirstRunRecord();
    Log::Line("The save file ", path, " is damaged (", reason, "); it was kept as ", aside->string(),
              " and a new one was started");
    WriteRecord();
}

void DataManager::CreateDataSaveFile() {
    PopulateIntialData();
    if (WriteRecord()) Log::Write("Data File created");
}

void DataManager::FillFirstRunRecord() {
    // Starting from a default record drops everything held before, which matters when this runs
    // over a loaded one.
    dataContainer = GameSaveData();
    dataContainer.totalLevelsUnlocked = 1;
    dataContainer.totalLevelsUnlockedAirport = 1;
    dataContainer.selectedGun = 0;
    dataContainer.gunsModels.emplace();
    // The mode list is used without being made first, so this relies on a default GameSaveData
    // already holding one.
    dataContainer.modes->Add(SniperConstants::modes + "0");
    dataContainer.gunsModels->TryAdd(GetGunConcatinate(0), GunsModelData());
}

void DataManager::PopulateIntialData() {
    FillFirstRunRecord();
    // Overwrites whatever balances the preferences hold, which is why recovery from a damaged file
    // calls FillFirstRunRecord directly and not this method.
    PlayerPrefs::SetAll({{SniperConstants::coins, 10}, {SniperConstants::cash, 250}});
}

bool DataManager::WriteRecord() {
    // True here means only that nothing failed: no file is written and unsaved_ keeps its earlier
    // value.
    if (deferSaving) return true;
    std::string error = savesRefused_;
    // With a refusal set, the first test stops the write and error already holds the reason, so
    // refused and failed writes share the path below.
    if (savesRefused_.empty() && SafeFile::WriteAtomically(SavePath(), SaveFileWriter::Encode(dataContainer), error)) {
        unsaved_.clear();
        return true;
    }
    unsaved_ = error;
    Log::Line("Data File not saved: ", error);
    return false;
}

Routine DataManager::SaveGameFile() {
    WriteRecord();
    co_await NextFrame{};
}

// Written inside the call: a routine would be refused while the manager's object is inactive.
void DataManager::Save() { WriteRecord(); }

void DataManager::NextLevelUnlock() {
    // With a totalLevel of 20, a count of 19 goes to 20 and is saved; at 20 the call returns
    // without a write.
    if (dataContainer.totalLevelsUnlocked >= totalLevel) return;
    ++dataContainer.totalLevelsUnlocked;
    Save();
}

bool DataManager::CheckModeLocked(int mode) {
    if (!dataContainer.modes) {
        // A record without a mode list gets one with mode 0; other modes stay locked.
        if (mode != 0) return true;
        EnsureModeList();
        return false;
    }
    return !dataContainer.modes->Contains(SniperConstants::modes + std::to_string(mode));
}

void DataManager::EnsureModeList() {
    if (dataContainer.modes) return;
    // Mode 0 is always playable, so a list made for a record without one starts with it.
    dataContainer.modes.emplace();
    dataContainer.modes->Add(SniperConstants::modes + "0");
}

void DataManager::UnlockMode(int mode) {
    EnsureModeList();
    const std::string entry = SniperConstants::modes + std::to_string(mode);
    // The test keeps the list free of duplicates when a mode is unlocked again.
    if (!dataContainer.modes->Contains(entry)) dataContainer.modes->Add(entry);
}

void DataManager::UnlockSpecialMode() {
    // A repeated call leaves here, so newModeUnlocked is raised only by a call that finds mode 3
    // locked.
    if (!CheckModeLocked(3)) return;
    UnlockMode(3);
    newModeUnlocked = true;
}

void DataManager::UnlockAllMode() {
    UnlockMode(1);
    UnlockMode(2);
    UnlockMode(3);
}

void DataManager::SetSelectedGun(int gun) {
    // Splits the combined number while also keeping it whole: 3 sets lastSelectedGun to 3, and 7
    // sets selectedRifel to 2, with selectedGun becoming 3 or 7. The half that is not chosen keeps
    // its old value.
    if (gun < 5) SetLastSelectedGun(gun);
    else SetSelectedRifel(gun - 5);
    dataContainer.selectedGun = gun;
    Save();
}

void DataManager::SetSelectedRifel(int rifle) {
    dataContainer.selectedRifel = rifle;
    Save();
}

void DataManager::SetLastSelectedGun(int gun) {
    dataContainer.lastSelectedGun = gun;
    Save();
}

std::string DataManager::GetGunConcatinate(int gun) { return SniperConstants::gun + std::to_string(gun); }

bool DataManager::CheckGunLocked(int gun) const {
    // A record without a rifle list counts as owning none, so callers that get false may use the
    // list and the entry without testing them.
    return !dataContainer.gunsModels || !dataContainer.gunsModels->Contains(GetGunConcatinate(gun));
}

void DataManager::UnlockGunWithIndex(int index) { StartRoutine(AddNewGunInTheDataFile(index)); }

Routine DataManager::AddNewGunInTheDataFile(int index) {
    if (CheckGunLocked(index)) {
        if (!dataContainer.gunsModels) dataContainer.gunsModels.emplace();
        dataContainer.gunsModels->TryAdd(GetGunConcatinate(index), GunsModelData());
        // Waiting for the save routine puts the write attempt before the event, so listeners run
        // with the record already changed and the attempt made.
        co_await WaitFor{StartRoutine(SaveGameFile())};
    }
    // Raised for a rifle that was already owned too; only the insertion and the write are skipped
    // then.
    UnlockedGunEvent.Invoke();
    co_await NextFrame{};
}

int DataManager::GetGunsUpdate(int gun, const std::string& updatName) const {
    if (CheckGunLocked(gun)) {
        Log::Write("Unlock Gun First");
        return -2;
    }
    // Find cannot come back null for the rifle, as the lock check has just found its entry; only
    // the part may be absent.
    const std::int32_t* level = dataContainer.gunsModels->Find(GetGunConcatinate(gun))->update.Find(updatName);
    return level ? *level : -1;
}

void DataManager::UpdateGunsDataModelUpdate(int gun, const std::string& updateName, int dataValue) {
    if (CheckGunLocked(gun)) return;
    dataContainer.gunsModels->Find(GetGunConcatinate(gun))->update.Set(updateName, dataValue);
    Save();
}

void DataManager::IncreaseCoins(int value) {
    // The balance must be stored before the display is refreshed, since the labels read it back
    // from the preferences.
    PlayerPrefs::SetInt(SniperConstants::coins,
                        WalletBalance::Add(SniperConstants::coins, PlayerPrefs::GetInt(SniperConstants::coins), value));
    if (CashCoinCalculation::ins) CashCoinCalculation::ins->UpdateCashandCoins();
}

}  // namespace deadeye
