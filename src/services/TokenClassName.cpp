// Reading the lookups' reply.
#include "services/TokenClassName.h"

#include <nlohmann/json.hpp>

namespace deadeye {

// Parses the reply with exceptions turned off, so malformed text yields a discarded document
// instead of a throw. It then reads the two fields independently, so a missing or mistyped one
// does not cost the other.
TokenClassName TokenClassName::FromJson(const std::string& reply) {
    TokenClassName token;
    const nlohmann::json document = nlohmann::json::parse(reply, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return token;
    if (auto ip = document.find("ip"); ip != document.end() && ip->is_string()) token.ip = ip->get<std::string>();
    if (auto country = document.find("country"); country != document.end() && country->is_string())
        token.country = country->get<std::string>();
    return token;
}

}  // namespace deadeye
