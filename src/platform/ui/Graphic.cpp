// Graphic rectangles and hit tests.
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace deadeye {

// Measures a graphic through its RectTransform. The hit test and the pixel rectangle both start
// from ScreenRect, which first lays out the chain from the root, so merely asking can add the
// component and move transforms.
RectTransform* Graphic::rectTransform() {
    if (auto* rect = GetComponent<RectTransform>()) return rect;
    return gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(const Vector2& screenPoint) { return rectTransform()->ScreenRect().Contains(screenPoint); }

Rect Graphic::GetPixelAdjustedRect() {
    const Rect screen = rectTransform()->ScreenRect();
    // Read after ScreenRect, because its layout pass may move this pivot.
    const Vector3 pivot = transform()->position();
    // Edges are rounded rather than the size: a span from 10.4 to 20.6 becomes 10 to 21, width 11.
    const float x0 = std::round(screen.x), y0 = std::round(screen.y);
    const float x1 = std::round(screen.xMax()), y1 = std::round(screen.yMax());
    return {x0 - std::round(pivot.x), y0 - std::round(pivot.y), x1 - x0, y1 - y0};
}

void Graphic::Reflect(Reflector<Graphic>& r) {
    r.base<Behaviour>();
    r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

DEADEYE_REGISTER(Graphic)

}  // namespace deadeye
