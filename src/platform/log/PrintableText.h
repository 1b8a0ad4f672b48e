// Outside text (paths, keys, stored values, option values) made safe to print on one line:
// control characters are written as escapes, so a newline in a folder name cannot start a
// line of its own in a transcript, and no escape sequence reaches a terminal.
#pragma once

#include <string>
#include <string_view>

namespace deadeye {

class PrintableText {
public:
    // The text with \n, \r and \t as those two-character escapes and every other control
    // byte (below 0x20, and 0x7f) as \xHH; everything else, UTF-8 included, is kept.
    static std::string Of(std::string_view text);
};

}  // namespace deadeye
