// How a canvas beside it scales with the screen: a fixed pixel scale, or a scale that
// keeps a layout authored at a reference resolution filling screens of other sizes.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;

enum class CanvasScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Behaviour {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.f;                    // for ConstantPixelSize
    Vector2 referenceResolution{1920.f, 1080.f};
    // 0 follows the screen's width, 1 its height; between, a logarithmic blend of both.
    float matchWidthOrHeight = 0.f;

    // Screen pixels per canvas unit on a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;

    static void Reflect(Reflector<CanvasScaler>& r);
};

}  // namespace deadeye
