// How one kind of indicator looks and when it shows, as designers set it.
#pragma once

#include <string>

#include "platform/math/Color.h"

namespace deadeye {

template <class T> class Reflector;

struct IndicatorStyle {
    Color color = Color::red();
    std::string arrowSprite;   // drawn on the screen edge, pointing towards an off-screen target
    std::string markerSprite;  // drawn over a target on screen
    bool showOnScreen = true;
    bool showOffScreen = true;
    bool showDistance = true;  // the distance read-out next to the arrow or marker
    float edgeMargin = 40.f;   // pixels between the arrow and the screen edge
    float size = 32.f;         // pixels

    static void Reflect(Reflector<IndicatorStyle>& r);
};

}  // namespace deadeye
