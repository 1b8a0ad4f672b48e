// A stretch of label text drawn in one style.
#pragma once

#include <string>

#include "platform/math/Color.h"

namespace deadeye {

struct TextStyle {
    Color color = Color::white();
    int size = 14;  // font size in canvas units
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

}  // namespace deadeye
