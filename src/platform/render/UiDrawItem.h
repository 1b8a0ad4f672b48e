// One thing the interface draws: a coloured shape or a block of styled text, in screen
// pixels with the origin at the bottom left, cut to a clipping rectangle.
#pragma once

#include <variant>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRun.h"

namespace deadeye {

struct UiShape {
    std::vector<Vector2> triangles;  // three corners per triangle
    Color color = Color::white();
};

struct UiText {
    Rect rect;                   // the label's rectangle
    std::vector<TextRun> runs;   // sizes in pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct UiDrawItem {
    std::variant<UiShape, UiText> content;
    Rect clip;  // nothing outside it is drawn
};

}  // namespace deadeye
