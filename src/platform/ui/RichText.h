// Splits label text with style tags into runs of plain text:
//
//   <b>bold</b>  <i>italic</i>  <size=40>large</size>
//   <color=#ff8000>orange</color>  <color=#ff800080>half transparent</color>  <color=red>named</color>
//
// Tags nest. A tag that cannot be read, or a closing tag that does not close the innermost
// open one, stays in the text as written; tags still open at the end style the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextRun.h"

namespace deadeye {

class RichText {
public:
    // Runs in order; neighbours of equal style are merged and empty runs left out.
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
};

}  // namespace deadeye
