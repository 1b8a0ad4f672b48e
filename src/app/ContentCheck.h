// Loads every scene of the build list, every mission layout (among the scene that lists it),
// every template and every data asset, and reports every error found; the support tool
// behind `deadeye check-content`.
#pragma once

#include <ostream>
#include <string>

namespace deadeye {

// Returns the number of errors; each is printed as "file: json-pointer: message".
int CheckContent(const std::string& contentDir, std::ostream& out);

}  // namespace deadeye
