// One thing the interface draws: a coloured shape (flat, or a sprite's picture tinted by the
// colour) or a block of styled text, in screen pixels with the origin at the bottom left, cut to
// a clipping rectangle.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRun.h"

namespace deadeye {

struct UiShape {
    UiShape() = default;
    UiShape(std::vector<Vector2> corners, Color colour) : triangles(std::move(corners)), color(colour) {}

    std::vector<Vector2> triangles;  // three corners per triangle
    Color color = Color::white();
    // A sprite's PNG file, empty for a flat colour; then one picture coordinate per corner,
    // (0, 0) the picture's top left and (1, 1) its bottom right.
    std::string sprite;
    std::vector<Vector2> uvs;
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
