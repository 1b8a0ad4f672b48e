// The tween kinds: how each reads its start value and writes an eased fraction of the way.
#include "platform/kits/tween/Tween.h"

#include <memory>

#include "platform/core/Transform.h"
#include "platform/kits/tween/TextReveal.h"
#include "platform/kits/tween/TweenSystem.h"

namespace deadeye {

namespace {

// A tween from the value `get` reads when it begins to `to`; the fraction 1 lands exactly on
// `to` and 0 exactly on the start, so ends never carry rounding.
template <class T, class Get, class Set, class Mix>
TweenHandle Start(Object* target, float duration, Get get, Set set, T to, Mix mix) {
    auto tween = std::make_shared<TweenState>();
    tween->target = Ref<Object>(target);
    // An empty reference alone cannot tell a destroyed target from one that was never given. With
    // this flag the tween system ends the first kind and lets the second run on.
    tween->hasTarget = target != nullptr;
    tween->duration = duration;
    // begin and apply share this one value through the pointer, so apply mixes from whatever begin
    // read when the first cycle started.
    auto from = std::make_shared<T>();
    tween->begin = [from, get] { *from = get(); };
    tween->apply = [from, set, to, mix](float k) {
        if (k == 1.f) set(to);
        else if (k == 0.f) set(*from);
        else set(mix(*from, to, k));
    };
    // The target's value has not been read or written yet. The system calls begin from its
    // EarlyUpdate once the delay is over, so options chained onto the handle count from the first
    // frame.
    return TweenSystem::Get().Add(std::move(tween));
}

// k is not clamped: from 0 to 10, k = 1.1 gives 11, as overshooting eases need.
Vector3 MixVector(const Vector3& a, const Vector3& b, float k) { return a + (b - a) * k; }
// Unclamped so that overshooting eases swing past the target and back.
Quaternion MixRotation(const Quaternion& a, const Quaternion& b, float k) { return glm::normalize(glm::slerp(a, b, k)); }

}  // namespace

TweenHandle Tween::Move(Transform* transform, const Vector3& to, float duration) {
    // The empty handle accepts every chained option and ignores it, so callers need no check of
    // their own.
    if (transform == nullptr) return {};
    // The lambdas hold a plain pointer and rely on the transform also being the tween's target,
    // which the system checks before each advance.
    return Start(transform, duration, [transform] { return transform->position(); },
                 [transform](const Vector3& v) { transform->set_position(v); }, to, MixVector);
}

TweenHandle Tween::MoveLocal(Transform* transform, const Vector3& to, float duration) {
    if (transform == nullptr) return {};
    return Start(transform, duration, [transform] { return transform->localPosition(); },
                 [transform](const Vector3& v) { transform->set_localPosition(v); }, to, MixVector);
}

TweenHandle Tween::Rotate(Transform* transform, const Vector3& eulerAngles, float duration) {
    if (transform == nullptr) return {};
    // A quaternion holds an orientation, not a number of turns: from 0, a target of 270 degrees is
    // reached as 90 the other way, and 360 does not turn at all.
    return Start(transform, duration, [transform] { return transform->rotation(); },
                 [transform](const Quaternion& q) { transform->set_rotation(q); }, Quat::Euler(eulerAngles), MixRotation);
}

TweenHandle Tween::RotateLocal(Transform* transform, const Vector3& eulerAngles, float duration) {
    if (transform == nullptr) return {};
    return Start(transform, duration, [transform] { return transform->localRotation(); },
                 [transform](const Quaternion& q) { transform->set_localRotation(q); }, Quat::Euler(eulerAngles),
                 MixRotation);
}

TweenHandle Tween::Scale(Transform* transform, const Vector3& to, float duration) {
    if (transform == nullptr) return {};
    return Start(transform, duration, [transform] { return transform->localScale(); },
                 [transform](const Vector3& v) { transform->set_localScale(v); }, to, MixVector);
}

TweenHandle Tween::Value(Object* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    if (!onUpdate) return {};
    // With a null owner, Cancel by target cannot find this tween; only its handle can stop it
    // early.
    return Start(owner, duration, [from] { return from; }, std::move(onUpdate), to, Mathf::LerpUnclamped);
}

TweenHandle Tween::Fill(FillAmountTarget* target, float to, float duration) {
    if (target == nullptr) return {};
    // The cast finds the Object part of the same instance, or gives null when there is none, and
    // the tween then runs unwatched.
    return Start(dynamic_cast<Object*>(target), duration, [target] { return target->fillAmount(); },
                 [target](float amount) { target->set_fillAmount(amount); }, to, Mathf::LerpUnclamped);
}

TweenHandle Tween::Text(TextTarget* target, const std::string& to, float duration) {
    if (target == nullptr) return {};
    auto tween = std::make_shared<TweenState>();
    Object* owner = dynamic_cast<Object*>(target);
    tween->target = Ref<Object>(owner);
    tween->hasTarget = owner != nullptr;
    tween->duration = duration;
    // The reveal needs the label's old text, so only begin can build it; this outer pointer lets
    // apply reach it afterwards.
    auto reveal = std::make_shared<std::unique_ptr<TextReveal>>();
    tween->begin = [reveal, target, to] { *reveal = std::make_unique<TextReveal>(target->labelText(), to); };
    // At clamps k, so an overshooting ease shows the full text early.
    tween->apply = [reveal, target](float k) { target->set_labelText((*reveal)->At(k)); };
    return TweenSystem::Get().Add(std::move(tween));
}

// Matching tweens are only marked finished here and are erased in EarlyUpdate, so a callback may
// call this while the list is being walked.
void Tween::Cancel(Object* target) { TweenSystem::Get().Cancel(target); }
bool Tween::IsTweening(Object* target) { return TweenSystem::Get().IsTweening(target); }

}  // namespace deadeye
