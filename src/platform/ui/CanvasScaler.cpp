// Canvas scale from the screen size.
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Computes the screen pixels per canvas unit, either as a fixed factor or as a blend of the width
// and height ratios to the reference resolution.
float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    // Sizes of zero or less also take the fixed factor, which keeps them out of the divisions and
    // logarithms below.
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
        screenWidth <= 0 || screenHeight <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.f;
    // Blending the logarithms keeps a 2x-wide, 0.5x-high screen at scale 1 when matching halfway.
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // For 3840 by 1080 against 1920 by 1080 the logarithms are 1 and 0: matching width gives 2,
    // height 1, and halfway about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::Reflect(Reflector<CanvasScaler>& r) {
    r.base<Behaviour>();
    r.field("uiScaleMode", &CanvasScaler::uiScaleMode).field("scaleFactor", &CanvasScaler::scaleFactor);
    r.field("referenceResolution", &CanvasScaler::referenceResolution);
    r.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

DEADEYE_REGISTER(CanvasScaler)

}  // namespace deadeye
