// Camera fades.
#include "data/CameraExtension.h"

#include "data/BehaviourExtension.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "weapon/CameraCircleFade.h"

namespace deadeye {

namespace {
// Opens and closes a circular wipe on a camera by tweening the radius of its fade component.
// TweenRadius takes the component from camFade and runs the tween on it; the step lambda holds a
// Ref and tests it, so a step that finds it empty writes nothing.
RoutineHandle TweenRadius(Camera& camera, float from, float to, float duration, Easing::Type easing) {
    CameraCircleFade* fade = CameraExtension::camFade(camera);
    Ref<CameraCircleFade> target(fade);
    return BehaviourExtension::Tween(*fade, from, to, duration, [target](float radius) {
        if (target) target->radius = radius;
    }, easing);
}
}  // namespace

CameraCircleFade* CameraExtension::camFade(Camera& camera) {
    // Reusing a present component keeps repeated fades on one wipe instead of stacking another.
    if (auto* fade = camera.GetComponent<CameraCircleFade>()) return fade;
    return camera.gameObject()->AddComponent<CameraCircleFade>();
}

RoutineHandle CameraExtension::FadeIn(Camera& camera, float duration, Easing::Type easing) {
    return TweenRadius(camera, 0, kOpenRadius, duration, easing);
}

RoutineHandle CameraExtension::FadeOut(Camera& camera, float duration, Easing::Type easing) {
    return TweenRadius(camera, kOpenRadius, 0, duration, easing);
}

}  // namespace deadeye
