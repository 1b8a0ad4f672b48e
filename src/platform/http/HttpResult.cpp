// Header lookup and failure results.
#include "platform/http/HttpResult.h"

#include <algorithm>
#include <cctype>

namespace deadeye {

namespace {

// Finds reply headers by name and builds results for requests that failed. The comparison also
// covers length, so a prefix doesn't match, and tolower gets unsigned bytes because negative
// values are undefined for it.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

}  // namespace

std::optional<std::string> HttpResult::Header(std::string_view name) const {
    for (const auto& [headerName, value] : headers) {
        if (SameName(headerName, name)) return value;
    }
    return std::nullopt;
}

HttpResult HttpResult::Failure(HttpError error, std::string text) {
    // Status stays 0, and body and headers stay empty.
    HttpResult result;
    result.error = error;
    result.errorText = std::move(text);
    return result;
}

}  // namespace deadeye
