// Prints the preference store as the game sees it; the support tool behind `deadeye prefs`.
#pragma once

#include <ostream>
#include <string>

namespace deadeye {

class PreferenceStore;

// One "key = value (type)" line per key, in key order.
void ListPreferences(const PreferenceStore& store, std::ostream& out);
// The value alone; false (and nothing printed) when the key is absent.
bool PrintPreference(const PreferenceStore& store, const std::string& key, std::ostream& out);

}  // namespace deadeye
