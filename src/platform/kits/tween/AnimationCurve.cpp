// Hermite evaluation of a keyed curve, and its content form.
#include "platform/kits/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/Reflector.h"
#include "platform/reflect/TimeOrderedKeys.h"

namespace deadeye {

// Keeps a list of keys in ascending time and reads the values between them as cubic Hermite
// segments. Evaluate and AddKey both binary-search that list, so both rely on its order. The
// constructor takes the keys as given, without sorting them, and AddKey inserts at the place that
// keeps the order.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope is then 0. From (0, 1) to (2, 5) it is 2, and
    // tangents equal to it make the cubic a straight line.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the segment runs from the key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    // An infinite tangent makes a stepped segment that holds the earlier value.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit while s runs from 0 to 1, hence the factor span. Halfway
    // through EaseInOut(0, 0, 1, 1), h01 is -0.25 + 0.75, giving 0.5.
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // This finds the first key not earlier than the new one, the only place where an equal time
    // can be.
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) *at = key;
    else keys.insert(at, key);
}

void AnimationCurve::Reflect(Reflector<AnimationCurve>& r) { r.field("keys", &AnimationCurve::keys); }

void FieldTraits<AnimationCurve>::Load(AnimationCurve& field, const nlohmann::json& value, LoadContext& context) {
    LoadTimeOrderedKeys(field, value, context);
}

nlohmann::json FieldTraits<AnimationCurve>::Save(const AnimationCurve& field) {
    return nlohmann::json{{"keys", FieldTraits<std::vector<Keyframe>>::Save(field.keys)}};
}

}  // namespace deadeye
