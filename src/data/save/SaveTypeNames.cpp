// The names the save file carries for the game's library, its classes and the collections.
#include "data/save/SaveTypeNames.h"

namespace deadeye {

namespace {

// Builds the class and library names as texts, putting the collection names together from their
// type arguments with Generic. Each accessor makes its name on the first call and returns the same
// string afterwards, so callers may keep its address. The collection names read the constants
// here, which are initialized from top to bottom, so the first such call has to come after that.
const std::string kSystemLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kStringArgument = "System.String, " + kSystemLibrary;
const std::string kInt32Argument = "System.Int32, " + kSystemLibrary;

}  // namespace

// The count after the backtick comes from the number of arguments, so two arguments A and B give
// 2[[A],[B]]. Each argument has its own brackets because its library part contains commas too,
// which would otherwise look like separators.
std::string SaveTypeNames::Generic(const std::string& name, std::initializer_list<std::string> arguments) {
    std::string text = name + "`" + std::to_string(arguments.size()) + "[";
    bool first = true;
    for (const std::string& argument : arguments) {
        if (!first) text += ",";
        text += "[" + argument + "]";
        first = false;
    }
    return text + "]";
}

const std::string& SaveTypeNames::Library() {
    static const std::string name = "Deadeye, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    return name;
}

const std::string& SaveTypeNames::GameSaveData() {
    static const std::string name = "GameSaveData";
    return name;
}

const std::string& SaveTypeNames::GunsModelData() {
    static const std::string name = "GunsModelData";
    return name;
}

const std::string& SaveTypeNames::GunsDictionary() {
    // The game's own class is qualified with Library(), the string key with the system library.
    static const std::string name =
        Generic("System.Collections.Generic.Dictionary", {kStringArgument, GunsModelData() + ", " + Library()});
    return name;
}

const std::string& SaveTypeNames::GunsEntry() {
    static const std::string name =
        Generic("System.Collections.Generic.KeyValuePair", {kStringArgument, GunsModelData() + ", " + Library()});
    return name;
}

const std::string& SaveTypeNames::GunsEntryArray() {
    // An array's name is its element's name plus a pair of brackets, so it follows any change to
    // the entry name.
    static const std::string name = GunsEntry() + "[]";
    return name;
}

const std::string& SaveTypeNames::UpdateDictionary() {
    static const std::string name = Generic("System.Collections.Generic.Dictionary", {kStringArgument, kInt32Argument});
    return name;
}

const std::string& SaveTypeNames::UpdateEntry() {
    static const std::string name = Generic("System.Collections.Generic.KeyValuePair", {kStringArgument, kInt32Argument});
    return name;
}

const std::string& SaveTypeNames::UpdateEntryArray() {
    static const std::string name = UpdateEntry() + "[]";
    return name;
}

const std::string& SaveTypeNames::ModeList() {
    static const std::string name = Generic("System.Collections.Generic.List", {kStringArgument});
    return name;
}

const std::string& SaveTypeNames::Comparer() {
    static const std::string name = "System.Collections.Generic.InternalStringComparer";
    return name;
}

}  // namespace deadeye
