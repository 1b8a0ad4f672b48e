// Replays the operation lists of the save-file fixtures directly on a record.
#include "data/SaveFixtureReplay.h"

#include <sstream>
#include <stdexcept>

namespace deadeye::test {

namespace {

// Turns a space-separated operation list into changes on a save record, so that a fixture's state
// can be built from text. Replay starts from a default record and hands it to Apply, which reads
// an operation word and then draws that operation's arguments from the same stream through
// NextNumber. A throw part way leaves the earlier operations applied.
std::int32_t NextNumber(std::istringstream& words, const std::string& operation) {
    std::int32_t number = 0;
    if (!(words >> number)) throw std::invalid_argument("operation '" + operation + "' needs a number");
    return number;
}

std::string GunKey(std::int32_t rifle) { return "gun_" + std::to_string(rifle); }

}  // namespace

GameSaveData SaveFixtureReplay::FirstRun() {
    GameSaveData record;
    record.gunsModels.emplace();
    record.gunsModels->Set(GunKey(0), GunsModelData{});
    record.modes->Add("mode_0");
    return record;
}

void SaveFixtureReplay::Apply(GameSaveData& record, const std::string& operations) {
    std::istringstream words(operations);
    std::string operation;
    while (words >> operation) {
        if (operation == "new") {
            // Replaces the whole record, so whatever stood before "new" in the list is lost.
            record = FirstRun();
        } else if (operation == "gun") {
            record.gunsModels.value().TryAdd(GunKey(NextNumber(words, operation)), GunsModelData{});
        } else if (operation == "update") {
            // The words are read in the order rifle, part, level; a missing part leaves the stream
            // failed, so the level read after it throws.
            std::int32_t rifle = NextNumber(words, operation);
            std::string part;
            words >> part;
            std::int32_t level = NextNumber(words, operation);
            GunsModelData* model = record.gunsModels.value().Find(GunKey(rifle));
            if (model == nullptr) throw std::invalid_argument("rifle " + std::to_string(rifle) + " is not owned");
            model->update.Set(part, level);
        } else if (operation == "mode") {
            std::string mode = "mode_" + std::to_string(NextNumber(words, operation));
            if (!record.modes->Contains(mode)) record.modes->Add(mode);
        } else if (operation == "sel") {
            std::int32_t rifle = NextNumber(words, operation);
            // Numbers 0 to 4 go to lastSelectedGun, later ones to selectedRifel counted from 5:
            // "sel 7" stores selectedRifel 2 and selectedGun 7 and leaves lastSelectedGun alone.
            if (rifle < 5) {
                record.lastSelectedGun = rifle;
            } else {
                record.selectedRifel = rifle - 5;
            }
            record.selectedGun = rifle;
        } else if (operation == "levels") {
            record.totalLevelsUnlocked = NextNumber(words, operation);
        } else if (operation == "airport") {
            record.totalLevelsUnlockedAirport = NextNumber(words, operation);
        } else {
            throw std::invalid_argument("unknown operation '" + operation + "'");
        }
    }
}

GameSaveData SaveFixtureReplay::Replay(const std::string& operations) {
    GameSaveData record;
    Apply(record, operations);
    return record;
}

}  // namespace deadeye::test
