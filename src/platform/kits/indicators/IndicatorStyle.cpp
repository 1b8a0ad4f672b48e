// Designer fields of an indicator style.
#include "platform/kits/indicators/IndicatorStyle.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Registers the style's fields with the reflector, each under its own member name. A field added
// to the struct stays unknown to the reflector until it is listed here too.
void IndicatorStyle::Reflect(Reflector<IndicatorStyle>& r) {
    r.field("color", &IndicatorStyle::color);
    r.field("arrowSprite", &IndicatorStyle::arrowSprite);
    r.field("markerSprite", &IndicatorStyle::markerSprite);
    r.field("showOnScreen", &IndicatorStyle::showOnScreen);
    r.field("showOffScreen", &IndicatorStyle::showOffScreen);
    r.field("showDistance", &IndicatorStyle::showDistance);
    r.field("edgeMargin", &IndicatorStyle::edgeMargin);
    r.field("size", &IndicatorStyle::size);
}

}  // namespace deadeye
