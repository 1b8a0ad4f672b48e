// The single owner of the progress record: loads or creates the save file when created,
// answers what is unlocked and owned, applies changes and rewrites the file after each
// change it persists. A persistent singleton reached as DataManager::Instance().
#pragma once

#include <string>

#include "data/GameStaticDataContainer.h"
#include "data/SingletonBase.h"
#include "data/save/GameSaveData.h"
#include "platform/core/Event.h"

namespace deadeye {

template <class T> class Reflector;

class DataManager : public SingletonBase<DataManager> {
public:
    GameSaveData dataContainer;
    int currentLevelSelected = 0;  // mission index of the current run
    int selectedMode = 0;          // 0 and 1 the mission list, 2 zombies, 3 special
    bool showLevelSelection = false;
    Ref<GameStaticDataContainer> allStaticData;
    int totalLevel = 20;  // missions in the list; the cap of totalLevelsUnlocked
    int totalLevelsAirport = 7;
    bool newModeUnlocked = false;
    Event<> UnlockedGunEvent;
    // Where the record is kept; empty means the game's own save file. Support tools set it
    // before the manager wakes.
    std::string saveFilePath;
    std::string SavePath() const;
    // While set, changes stay in memory and nothing is written: a support tool that applies a
    // series of changes clears it and saves once every change has been accepted.
    bool deferSaving = false;

    void Awake() override;
    void Start() override;

    // Save file handling. Loading creates a first-run file when there is none, keeps a damaged
    // one aside and starts a new one, and plays from memory without writing when the file
    // cannot be read (it may be sound).
    void LoadSaveDataFile();
    void CreateDataSaveFile();
    void PopulateIntialData();
    // Writes the whole record at once, then waits one frame.
    Routine SaveGameFile();
    // Why the record in memory is not the one on disk (the last write failed or writing is
    // refused for this run); empty when the last write reached the disk.
    const std::string& UnsavedReason() const { return unsaved_; }

    // Missions and modes.
    int GetTotalLevelsUnlocked() const { return dataContainer.totalLevelsUnlocked; }
    int GetTotalLevelDownTownUnlocked() const { return dataContainer.totalLevelsUnlocked; }
    int GetTotalLevelsAirportUnlocked() const { return dataContainer.totalLevelsUnlockedAirport; }
    void NextLevelUnlock();
    bool CheckModeLocked(int mode);
    void UnlockMode(int mode);
    void UnlockSpecialMode();
    void UnlockAllMode();

    // Rifles and upgrades. The selected rifle is one combined number: 0-4 the sniper set,
    // 5 and above rifle (number - 5) of the second set.
    int SelectedGun() const { return dataContainer.selectedGun; }
    void SetSelectedGun(int gun);
    int SelectedRifel() const { return dataContainer.selectedRifel; }
    void SetSelectedRifel(int rifle);
    int LastSelectedGun() const { return dataContainer.lastSelectedGun; }
    void SetLastSelectedGun(int gun);
    static std::string GetGunConcatinate(int gun);
    bool CheckGunLocked(int gun) const;
    void UnlockGunWithIndex(int index);
    Routine AddNewGunInTheDataFile(int index);
    // -2 when the rifle is not owned, -1 when the part was never bought, else the level.
    int GetGunsUpdate(int gun, const std::string& updatName) const;
    void UpdateGunsDataModelUpdate(int gun, const std::string& updateName, int dataValue);

    // Wallet: adds to the coins balance and refreshes the currency display.
    void IncreaseCoins(int value);

    static void Reflect(Reflector<DataManager>& r);

private:
    void Save();
    // Writes the record; a failure is logged and the previous file stays whole.
    bool WriteRecord();
    // The save file was read and is damaged: keep it aside and start from a first-run record
    // without touching the balances.
    void RecoverFromDamagedFile(const std::string& reason);
    // The save file could not be read: play from a first-run record and never write the file.
    void PlayFromMemory(const std::string& reason);
    void FillFirstRunRecord();
    // Gives a record without a mode list one that holds mode 0.
    void EnsureModeList();

    std::string savesRefused_;  // set when this run must not write the save file, with the reason
    std::string unsaved_;
};

}  // namespace deadeye
