// Shows a progress record as JSON.
#include "data/save/SaveRecordJson.h"

namespace deadeye {

// Copies the record into an ordered JSON object, which keeps keys in the order they are added, so
// the order of the statements is the order of the output.
nlohmann::ordered_json SaveRecordJson::ToJson(const GameSaveData& record) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (record.gunsModels) {
        // Created before the loop, so a dictionary without entries shows as {} and only a missing
        // one as null.
        nlohmann::ordered_json guns = nlohmann::ordered_json::object();
        for (const auto& [key, model] : record.gunsModels->Entries()) {
            nlohmann::ordered_json levels = nlohmann::ordered_json::object();
            // Each rifle maps straight to its levels; the update member gets no level of its own.
            for (const auto& [part, level] : model.update.Entries()) levels[part] = level;
            guns[key] = std::move(levels);
        }
        json["gunsModels"] = std::move(guns);
    } else {
        json["gunsModels"] = nullptr;
    }
    if (record.modes) json["modes"] = record.modes->Items();
    else json["modes"] = nullptr;
    json["selectedGun"] = record.selectedGun;
    json["selectedRifel"] = record.selectedRifel;
    json["lastSelectedGun"] = record.lastSelectedGun;
    json["totalLevelsUnlocked"] = record.totalLevelsUnlocked;
    json["totalLevelsUnlockedAirport"] = record.totalLevelsUnlockedAirport;
    return json;
}

}  // namespace deadeye
