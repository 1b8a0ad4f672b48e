// Support operations on a player's progress, applied through the progress manager's own
// operations: "new", "gun N", "update N KEY V", "mode N", "sel N", "levels N", "airport N".
#pragma once

#include <string>
#include <vector>

namespace deadeye {

class DataManager;

class SaveOperations {
public:
    // Applies the words in order; false with a message naming the bad word on error, in
    // which case nothing after it is applied.
    static bool Apply(DataManager& manager, const std::vector<std::string>& words, std::string& error);
};

}  // namespace deadeye
