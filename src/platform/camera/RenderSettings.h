// Scene-wide lighting and fog the renderer applies to every camera.
#pragma once

#include "platform/math/Color.h"

namespace deadeye {

enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static bool fog;
    static Color fogColor;
    static FogMode fogMode;
    static float fogDensity;        // for the exponential modes, per world unit
    static float fogStartDistance;  // for linear fog, world units from the camera
    static float fogEndDistance;
    static Color ambientLight;

    // Back to the defaults: no fog, grey ambient light. A scene load or a test calls it.
    static void Reset();
};

}  // namespace deadeye
