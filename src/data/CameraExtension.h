// Camera fades built on the value tween: the circular wipe opens (FadeIn) or closes (FadeOut).
#pragma once

#include "data/Easing.h"
#include "platform/core/Routine.h"

namespace deadeye {

class Camera;
class CameraCircleFade;

class CameraExtension {
public:
    static constexpr float kOpenRadius = 1.2f;

    // The camera's wipe, added to its object when missing.
    static CameraCircleFade* camFade(Camera& camera);
    // Radius 0 -> 1.2 over duration seconds of game time.
    static RoutineHandle FadeIn(Camera& camera, float duration, Easing::Type easing);
    // Radius 1.2 -> 0.
    static RoutineHandle FadeOut(Camera& camera, float duration, Easing::Type easing);
};

}  // namespace deadeye
