// Preference listing for support.
#include "app/PreferenceReport.h"

#include <iomanip>

#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

namespace {
void PrintValue(const PreferenceValue& value, std::ostream& out, bool withType) {
    if (auto* i = std::get_if<std::int32_t>(&value)) out << *i << (withType ? " (int)" : "");
    else if (auto* f = std::get_if<float>(&value)) out << std::setprecision(9) << *f << (withType ? " (float)" : "");
    else out << std::quoted(std::get<std::string>(value)) << (withType ? " (string)" : "");
}
}  // namespace

void ListPreferences(const PreferenceStore& store, std::ostream& out) {
    for (const std::string& key : store.Keys()) {
        auto value = store.Find(key);
        if (!value) continue;
        out << key << " = ";
        PrintValue(*value, out, true);
        out << "\n";
    }
}

bool PrintPreference(const PreferenceStore& store, const std::string& key, std::ostream& out) {
    auto value = store.Find(key);
    if (!value) return false;
    PrintValue(*value, out, false);
    out << "\n";
    return true;
}

}  // namespace deadeye
