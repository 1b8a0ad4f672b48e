// Reads a server's reply into configuration values. The reply is one JSON object whose members
// are keys with a string, number or boolean value; anything else rejects the whole reply, so that
// a broken or hostile server can never leave half a configuration in force.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace deadeye {

struct RemoteConfigLimits {
    std::size_t maxReplyBytes = 64 << 10;
    std::size_t maxKeys = 512;
    std::size_t maxKeyBytes = 256;
    std::size_t maxValueBytes = 16 << 10;
};

class RemoteConfigReply {
public:
    // The values as text, or nothing with the reason in `error`.
    static std::optional<std::map<std::string, std::string>> Parse(const std::string& body, const RemoteConfigLimits& limits,
                                                                   std::string& error);
};

}  // namespace deadeye
