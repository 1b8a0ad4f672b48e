// Support tools for a player's progress: print a save file as JSON, or apply operations to it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace deadeye {

// Prints the record as JSON; returns the exit status (1 when the file cannot be read).
int ShowSaveFile(const std::string& file, std::ostream& out, std::ostream& err);
// Loads the file (a first-run record when it is missing), applies the operations through the
// progress manager and saves. The preference store is not touched. Exits ExitStatus::kNotKept when
// the file could not be written.
int ApplySaveOperations(const std::string& file, const std::vector<std::string>& operations, std::ostream& err);

}  // namespace deadeye
