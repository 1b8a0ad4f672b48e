// The reply of the public address and country lookups: a JSON object with the string fields
// `ip` and `country`.
#pragma once

#include <string>

namespace deadeye {

struct TokenClassName {
    std::string ip;
    std::string country;

    // The fields of a reply; a reply that is not such an object, or a field that is not a
    // string, reads as empty.
    static TokenClassName FromJson(const std::string& reply);
};

}  // namespace deadeye
