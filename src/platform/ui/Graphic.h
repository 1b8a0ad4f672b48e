// The base of everything an interface draws: a colour, a rectangle and whether pointer
// events stop at it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace deadeye {

template <class T> class Reflector;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Whether pointer events hit it; a transparent graphic still catches them.
    bool raycastTarget = true;

    // The element's rectangle, added when missing.
    RectTransform* rectTransform();
    // The nearest canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;
    // Whether a screen point (pixels) lands on this graphic.
    virtual bool Raycast(const Vector2& screenPoint);
    // The rectangle relative to the pivot in screen pixels, snapped to whole pixels.
    Rect GetPixelAdjustedRect();

    static void Reflect(Reflector<Graphic>& r);
};

}  // namespace deadeye
