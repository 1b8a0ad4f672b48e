// Validation of remote configuration replies.
#include "platform/services/remoteconfig/RemoteConfigReply.h"

#include <nlohmann/json.hpp>
#include <set>

namespace deadeye {

// Turns a reply body into a flat map from key to text, or returns nothing and puts the reason in
// `error`. The size is checked before parsing, then the syntax, repeated keys, the top-level type
// and the key count, and only then the members one by one. The map is handed out only at the end,
// so one bad member discards those already converted. `error` is written on rejection alone;
// success leaves it as the caller passed it.
std::optional<std::map<std::string, std::string>> RemoteConfigReply::Parse(const std::string& body,
                                                                           const RemoteConfigLimits& limits,
                                                                           std::string& error) {
    if (body.size() > limits.maxReplyBytes) {
        error = "the reply has " + std::to_string(body.size()) + " bytes, more than " + std::to_string(limits.maxReplyBytes);
        return std::nullopt;
    }
    // The parser keeps the last of repeated keys, which could hide a bad member behind a good
    // one; a repeated top-level key rejects the reply instead.
    std::set<std::string> keys;
    bool repeated = false;
    // Keys of the outermost object arrive at depth 1, so {"a":1,"a":2} sets `repeated`. A repeat
    // inside a nested object is deeper and not noted, but the object value itself is rejected
    // further down.
    const auto watchKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && !keys.insert(parsed.get<std::string>()).second)
            repeated = true;
        // False would drop the element from the document, so the finding goes into `repeated`
        // instead.
        return true;
    };
    // The last argument turns parse exceptions off; malformed text gives a discarded value, which
    // has to be tested before anything else is asked of the document.
    const nlohmann::json document = nlohmann::json::parse(body, watchKeys, false);
    if (document.is_discarded()) {
        error = "the reply is not JSON";
        return std::nullopt;
    }
    if (repeated) {
        error = "the reply repeats a key";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = std::string("the reply is a JSON ") + document.type_name() + ", not an object";
        return std::nullopt;
    }
    if (document.size() > limits.maxKeys) {
        error = "the reply has " + std::to_string(document.size()) + " keys, more than " + std::to_string(limits.maxKeys);
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        if (key.empty() || key.size() > limits.maxKeyBytes) {
            error = "a key is empty or longer than " + std::to_string(limits.maxKeyBytes) + " bytes";
            return std::nullopt;
        }
        std::string text;
        // Strings are taken without their JSON quotes, while a number becomes its JSON text, so
        // 1.50 is stored as 1.5.
        if (value.is_string()) text = value.get<std::string>();
        else if (value.is_boolean()) text = value.get<bool>() ? "true" : "false";
        else if (value.is_number()) text = value.dump();
        else {
            error = "the value of " + nlohmann::json(key).dump() + " is a JSON " + value.type_name() + ", not a string, number or boolean";
            return std::nullopt;
        }
        if (text.size() > limits.maxValueBytes) {
            error = "the value of " + nlohmann::json(key).dump() + " is longer than " + std::to_string(limits.maxValueBytes) + " bytes";
            return std::nullopt;
        }
        values.emplace(key, std::move(text));
    }
    return values;
}

}  // namespace deadeye
