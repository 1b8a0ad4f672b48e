// Validation of remote configuration replies.
#include "platform/services/remoteconfig/RemoteConfigReply.h"

#include <nlohmann/json.hpp>

namespace deadeye {

std::optional<std::map<std::string, std::string>> RemoteConfigReply::Parse(const std::string& body,
                                                                           const RemoteConfigLimits& limits,
                                                                           std::string& error) {
    if (body.size() > limits.maxReplyBytes) {
        error = "the reply has " + std::to_string(body.size()) + " bytes, more than " + std::to_string(limits.maxReplyBytes);
        return std::nullopt;
    }
    const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
    if (document.is_discarded()) {
        error = "the reply is not JSON";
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
