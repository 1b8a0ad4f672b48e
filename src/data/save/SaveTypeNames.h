// The names the save file carries for the game's library, its classes and the collections.
// Saved files hold these texts, so they never change.
#pragma once

#include <initializer_list>
#include <string>

namespace deadeye {

class SaveTypeNames {
public:
    // The library of the game's own classes.
    static const std::string& Library();
    static const std::string& GameSaveData();
    static const std::string& GunsModelData();

    // Dictionary<string, GunsModelData>, its entry struct and the entry array.
    static const std::string& GunsDictionary();
    static const std::string& GunsEntry();
    static const std::string& GunsEntryArray();
    // Dictionary<string, int>, its entry struct and the entry array.
    static const std::string& UpdateDictionary();
    static const std::string& UpdateEntry();
    static const std::string& UpdateEntryArray();
    // List<string>.
    static const std::string& ModeList();
    // The string comparer every dictionary shares.
    static const std::string& Comparer();

private:
    // "Name`N[[arg1],[arg2]]".
    static std::string Generic(const std::string& name, std::initializer_list<std::string> arguments);
};

}  // namespace deadeye
