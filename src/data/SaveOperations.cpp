// Parsing and applying support operations.
#include "data/SaveOperations.h"

#include <charconv>

#include "data/DataManager.h"

namespace deadeye {

namespace {
// Turns a list of words into progress changes made on the manager. Apply walks the words with one
// index, and each operation moves it over its own arguments, reading numbers through Number.
// Number must be called with an index of at least 1, because its message for a missing argument
// quotes the word before it. The first error stops the walk, and operations already applied stay
// in the record.
bool Number(const std::vector<std::string>& words, std::size_t index, int& value, std::string& error, int least = 0) {
    if (index >= words.size()) {
        error = "\"" + words[index - 1] + "\" needs a number";
        return false;
    }
    const std::string& word = words[index];
    auto [end, code] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be consumed, so "12x" is refused, as are numbers too large for an int
    // and "-1" when least is 0.
    if (code != std::errc() || end != word.data() + word.size() || value < least) {
        error = "\"" + word + "\" is not a whole number of " + std::to_string(least) + " or more";
        return false;
    }
    return true;
}
}  // namespace

bool SaveOperations::Apply(DataManager& manager, const std::vector<std::string>& words, std::string& error) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& op = words[i];
        int n = 0, value = 0;
        if (op == "new") {
            manager.PopulateIntialData();
        } else if (op == "gun") {
            if (!Number(words, ++i, n, error)) return false;
            manager.UnlockGunWithIndex(n);
        } else if (op == "update") {
            if (!Number(words, ++i, n, error)) return false;
            if (++i >= words.size()) {
                error = "\"update\" needs a rifle, a part and a level";
                return false;
            }
            const std::string part = words[i];
            if (!Number(words, ++i, value, error)) return false;
            // UpdateGunsDataModelUpdate ignores a rifle that is not owned without any sign, so the
            // check here is what turns that case into an error.
            if (manager.CheckGunLocked(n)) {
                error = "rifle " + std::to_string(n) + " is not owned";
                return false;
            }
            manager.UpdateGunsDataModelUpdate(n, part, value);
        } else if (op == "mode") {
            if (!Number(words, ++i, n, error)) return false;
            manager.UnlockMode(n);
        } else if (op == "sel") {
            if (!Number(words, ++i, n, error)) return false;
            manager.SetSelectedGun(n);
        } else if (op == "levels") {
            if (!Number(words, ++i, n, error)) return false;
            // The upper bound also lets the loop below end, since NextLevelUnlock stops counting
            // at totalLevel. With 3 missions open, "levels 5" makes two calls and "levels 3" makes
            // none.
            if (n < manager.GetTotalLevelsUnlocked() || n > manager.totalLevel) {
                error = "missions can only be unlocked up to " + std::to_string(manager.totalLevel) + ", never locked again";
                return false;
            }
            while (manager.GetTotalLevelsUnlocked() < n) manager.NextLevelUnlock();
        } else if (op == "airport") {
            // Nothing in play advances this counter; support may set it, but one mission is
            // always open.
            if (!Number(words, ++i, n, error, 1)) return false;
            manager.dataContainer.totalLevelsUnlockedAirport = n;
        } else {
            error = "unknown operation \"" + op + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace deadeye
