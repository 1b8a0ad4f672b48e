// Name checks of analytics events.
#include "platform/services/analytics/AnalyticsNames.h"

#include <nlohmann/json.hpp>

namespace deadeye {

namespace {

// Checks a name for length and allowed characters and returns the first broken rule as text for
// the caller's log line. Letters and digits mean ASCII ones, whatever the locale.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string AnalyticsNames::Problem(std::string_view name, std::size_t maxLength) {
    if (name.empty()) return "the name is empty";
    if (name.size() > maxLength)
        return "the name has " + std::to_string(name.size()) + " characters, more than " + std::to_string(maxLength);
    // front() relies on the empty check above.
    if (!IsLetter(name.front())) return "the name does not start with a letter";
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '_') return "the name has a character other than letters, digits and _";
    return {};
}

}  // namespace deadeye
