// Prints the preference store as the game sees it; the support tool behind `deadeye prefs`.
#pragma once

#include <ostream>
#include <string>

namespace deadeye {

class PreferenceStore;

// One "key = value (type)" line per key, in key order.
void ListPreferences(const PreferenceStore& store, std::ostream& out);
// The value alone and exit status 0; 1 with a line on `err` when the key is absent or its stored
// value cannot be read.
int PrintPreference(const PreferenceStore& store, const std::string& key, std::ostream& out, std::ostream& err);

}  // namespace deadeye
