// Escaping of control characters.
#include "platform/log/PrintableText.h"

namespace deadeye {

// Works byte by byte; a backslash already in the text is kept as it is.
std::string PrintableText::Of(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would fail the 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) out += c;
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    }
    return out;
}

}  // namespace deadeye
