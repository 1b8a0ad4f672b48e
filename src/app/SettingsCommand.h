// The run's settings on the command line: the settings file of the content folder, the
// `--set KEY=VALUE` overrides, and the `settings` listing.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace deadeye {

class World;

// Loads <contentDir>/settings.json (the default content folder when empty) and applies the
// overrides in order. A content folder without the file runs with no settings (offline). False,
// with one line on `errors`, for a malformed file or a bad override.
bool LoadRunSettings(const std::string& contentDir, const std::vector<std::string>& overrides, std::ostream& errors);

// Headless runs stay offline unless the settings name an outside service; then the world gets a
// real HTTP client, so that a run can talk to the services it was pointed at.
void ConnectNamedServices(World& world);

// Every setting as `key = "value"`, one a line, in key order.
void ListSettings(std::ostream& out);

}  // namespace deadeye
