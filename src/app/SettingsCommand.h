// The run's settings on the command line: the settings file of the content folder, the
// `--set KEY=VALUE` overrides, and the `settings` listing.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace deadeye {

// Loads <contentDir>/settings.json (the default content folder when empty) and applies the
// overrides in order. A content folder without the file runs with no settings (offline). False,
// with one line on `errors`, for a malformed file or a bad override.
bool LoadRunSettings(const std::string& contentDir, const std::vector<std::string>& overrides, std::ostream& errors);

// Every setting as `key = "value"`, one a line, in key order.
void ListSettings(std::ostream& out);

}  // namespace deadeye
