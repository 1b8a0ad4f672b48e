// A reader of JSON text into the very values nlohmann's parser makes, through simdjson's quicker parse.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace deadeye {

// Parsing the scene and its templates is a large part of a mission's load, and the general
// parser spends most of that on each byte. simdjson finds the text's structure many bytes at
// a time; a walk over what it found builds the same values. Whatever it does not take
// (malformed text, numbers beyond the 64-bit or double range, nesting deeper than kMaxDepth,
// a byte-order mark) is left to the general parser, which then gives the value or the error
// exactly as it always has.
class SimdJsonParser {
public:
    // The value of `text`, with nlohmann::json::parse's result and exceptions for any text.
    static nlohmann::json Parse(std::string_view text);
    // The value of `text` when the quick reading takes it; nothing when it leaves the text to
    // the general parser.
    static std::optional<nlohmann::json> TryQuick(std::string_view text);

    static constexpr int kMaxDepth = 256;
};

}  // namespace deadeye
