// Save file support tools on a scratch world.
#include "app/SaveTool.h"

#include "app/ExitStatus.h"

#include "data/DataManager.h"
#include "data/SaveOperations.h"
#include "data/save/SaveFileReader.h"
#include "data/save/SaveRecordJson.h"
#include "platform/core/World.h"
#include "platform/files/SafeFile.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"

namespace deadeye {

// Prints a save file as JSON, or edits one outside a running game. Editing builds a scratch world
// whose progress manager points at the file, applies the operations in memory and saves only when
// all were accepted.
int ShowSaveFile(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string error;
    auto bytes = SafeFile::ReadAll(file, error);
    if (!bytes) {
        err << error << "\n";
        return 1;
    }
    SaveDecodeResult decoded = SaveFileReader::Decode(*bytes);
    if (!decoded.Ok()) {
        err << file << ": " << decoded.Error().Describe() << "\n";
        return 1;
    }
    out << SaveRecordJson::ToJson(decoded.Record()).dump(2) << "\n";
    return 0;
}

int ApplySaveOperations(const std::string& file, const std::vector<std::string>& operations, std::ostream& err) {
    // Installed before the manager exists, so preferences read or written by the progress code
    // stay in this process.
    PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    Log::SetConsole(nullptr);
    Log::BeginCapture();
    World world;
    GameObject* holder = world.CreateGameObject("DataManager", true);
    auto* manager = holder->AddComponent<DataManager>();
    // The path and the deferral are set before the commit below, so the manager has both when it
    // comes to life.
    manager->saveFilePath = file;
    // Nothing reaches the file (not even a first-run record) unless every operation is accepted.
    manager->deferSaving = true;
    world.Commit(holder);
    std::string error;
    const bool applied = SaveOperations::Apply(*manager, operations, error);
    if (applied) {
        // The deferral must be lifted before the save starts, or the accepted changes would be
        // held back.
        manager->deferSaving = false;
        manager->StartRoutine(manager->SaveGameFile());
        world.Step(0);  // lets routines waiting on a save finish
    }
    auto lines = Log::EndCapture();
    Log::SetConsole(stderr);
    // Of the captured log, only lines that report a problem are passed on.
    for (const std::string& line : lines)
        if (line.find("cannot") != std::string::npos || line.find("not saved") != std::string::npos) err << line << "\n";
    if (!applied) {
        err << error << "\n";
        return 1;
    }
    // Operations accepted but not written get their own status; 1 means that an operation was
    // refused.
    if (!manager->UnsavedReason().empty()) {
        err << "not saved: " << manager->UnsavedReason() << "\n";
        return ExitStatus::kNotKept;
    }
    return 0;
}

}  // namespace deadeye
