// Preference listing for support.
#include "app/PreferenceReport.h"

#include <algorithm>
#include <iomanip>

#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

namespace {
// Prints preferences from a store, either as a typed listing or as one bare value with an exit
// status. Both go through one printer that formats by the type held: floats get nine significant
// digits, enough to read the same float back, and strings are quoted with inner quotes escaped.
void PrintValue(const PreferenceValue& value, std::ostream& out, bool withType) {
    if (auto* i = std::get_if<std::int32_t>(&value)) out << *i << (withType ? " (int)" : "");
    else if (auto* f = std::get_if<float>(&value)) out << std::setprecision(9) << *f << (withType ? " (float)" : "");
    else out << std::quoted(std::get<std::string>(value)) << (withType ? " (string)" : "");
}
}  // namespace

void ListPreferences(const PreferenceStore& store, std::ostream& out) {
    for (const std::string& key : store.Keys()) {
        auto value = store.Find(key);
        // A key without a readable value is left out of the listing silently.
        if (!value) continue;
        out << key << " = ";
        PrintValue(*value, out, true);
        out << "\n";
    }
}

int PrintPreference(const PreferenceStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    if (auto value = store.Find(key)) {
        PrintValue(*value, out, false);
        out << "\n";
        return 0;
    }
    // A failed lookup does not tell an absent key from an unreadable one, so this second query
    // picks the message.
    const std::vector<std::string> unreadable = store.UnreadableKeys();
    if (std::find(unreadable.begin(), unreadable.end(), key) != unreadable.end()) {
        err << "preference " << std::quoted(key) << " is stored but its value cannot be read\n";
    } else {
        err << "no preference " << std::quoted(key) << "\n";
    }
    return 1;
}

}  // namespace deadeye
