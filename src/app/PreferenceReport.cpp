// Preference listing for support.
#include "app/PreferenceReport.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "platform/log/PrintableText.h"
#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

namespace {
// Quoted first, so that a stored backslash and an escaped control character differ.
std::string Quoted(const std::string& text) {
    std::ostringstream quoted;
    quoted << std::quoted(text);
    return quoted.str();
}

void PrintValue(const PreferenceValue& value, std::ostream& out, bool withType) {
    if (auto* i = std::get_if<std::int32_t>(&value)) out << *i << (withType ? " (int)" : "");
    else if (auto* f = std::get_if<float>(&value)) out << std::setprecision(9) << *f << (withType ? " (float)" : "");
    else out << PrintableText::Of(Quoted(std::get<std::string>(value))) << (withType ? " (string)" : "");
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

int PrintPreference(const PreferenceStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    if (auto value = store.Find(key)) {
        PrintValue(*value, out, false);
        out << "\n";
        return 0;
    }
    const std::vector<std::string> unreadable = store.UnreadableKeys();
    if (std::find(unreadable.begin(), unreadable.end(), key) != unreadable.end()) {
        err << "preference " << PrintableText::Of(Quoted(key)) << " is stored but its value cannot be read\n";
    } else {
        err << "no preference " << PrintableText::Of(Quoted(key)) << "\n";
    }
    return 1;
}

}  // namespace deadeye
