// Starting tweens: a transform's position, rotation or scale, a float, a fill amount or a
// label's text, from its value when the tween begins (after any delay) to a target value.
//
//   Tween::Move(transform(), hitPoint, 0.5f).setEase(curve).setIgnoreTimeScale().setOnComplete([this] { Done(); });
//   Tween::Value(gameObject(), 0.5f, 2.f, 0.75f, [cam](float size) { cam->set_orthographicSize(size); });
//   Tween::Cancel(gameObject());
//
// Durations and delays are seconds of game time unless the handle asks for real time.
#pragma once

#include <functional>
#include <string>

#include "platform/kits/tween/FillAmountTarget.h"
#include "platform/kits/tween/TextTarget.h"
#include "platform/kits/tween/TweenHandle.h"
#include "platform/math/Math.h"

namespace deadeye {

class Object;
class Transform;

class Tween {
public:
    static TweenHandle Move(Transform* transform, const Vector3& to, float duration);
    static TweenHandle MoveLocal(Transform* transform, const Vector3& to, float duration);
    // Turns to the rotation of the given Euler angles (degrees) along the shortest way.
    static TweenHandle Rotate(Transform* transform, const Vector3& eulerAngles, float duration);
    static TweenHandle RotateLocal(Transform* transform, const Vector3& eulerAngles, float duration);
    static TweenHandle Scale(Transform* transform, const Vector3& to, float duration);
    // Calls onUpdate with the value each frame; owner (may be null) keys it for cancelling
    // and ends it when destroyed.
    static TweenHandle Value(Object* owner, float from, float to, float duration, std::function<void(float)> onUpdate);
    // Fill and text targets are watched like the rest when they are engine objects (widget
    // components); any other target must outlive its tween.
    static TweenHandle Fill(FillAmountTarget* target, float to, float duration);
    // Writes the label towards `to` without scrambling (see TextReveal); the last frame
    // shows exactly `to`.
    static TweenHandle Text(TextTarget* target, const std::string& to, float duration);

    // Ends every tween on target (a game object: also those on its transform and components),
    // without their completion calls.
    static void Cancel(Object* target);
    static bool IsTweening(Object* target);
};

}  // namespace deadeye
