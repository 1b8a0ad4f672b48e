// Preference listing for support.
#include "app/PreferenceReport.h"

#include <iomanip>
#include <sstream>

#include "platform/log/PrintableText.h"
#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

namespace {
void PrintValue(const PreferenceValue& value, std::ostream& out, bool withType) {
    if (auto* i = std::get_if<std::int32_t>(&value)) out << *i << (withType ? " (int)" : "");
    else if (auto* f = std::get_if<float>(&value)) out << std::setprecision(9) << *f << (withType ? " (float)" : "");
    else {
        // Quoted first, so that a stored backslash and an escaped control character differ.
        std::ostringstream quoted;
        quoted << std::quoted(std::get<std::string>(value));
        out << PrintableText::Of(quoted.str()) << (withType ? " (string)" : "");
    }
}
}  // namespace

void ListPreferences(const PreferenceStore& store, std::ostream& out) {
    for (const std::string& key : store.Keys()) {
        auto value = store.Find(key);
        if (!value) continue;
        out << PrintableText::Of(key) << " = ";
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
