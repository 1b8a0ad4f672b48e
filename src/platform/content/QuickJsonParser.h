// A reader of JSON text into the very values nlohmann's parser makes, several times quicker on
// the content's documents.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace deadeye {

// Parsing the scene and its templates is most of a mission's load, and the general parser
// spends most of that on each byte. This one reads well-formed text in one pass over the
// bytes, building each array at its final size. Whatever it does not take (malformed text,
// numbers beyond the 64-bit or double range, nesting deeper than kMaxDepth) it leaves to
// the general parser, which then gives the value or the error exactly as it always has.
class QuickJsonParser {
public:
    // The value of `text`, with nlohmann::json::parse's result and exceptions for any text.
    static nlohmann::json Parse(std::string_view text);
    // The value of `text` when the quick reading takes it; nothing when it leaves the text to
    // the general parser.
    static std::optional<nlohmann::json> TryQuick(std::string_view text);

    static constexpr int kMaxDepth = 256;
};

}  // namespace deadeye
