// A designer-drawn curve of Hermite segments between keys; used as a custom ease, a scale
// falloff or any value over time. Outside its keys it holds the first and last values.
//
// In content: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]},
// keys in ascending time.
#pragma once

#include <vector>

#include "platform/kits/tween/Keyframe.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, S-shaped between them.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    // Inserts a key in time order; a key at an existing time replaces it.
    void AddKey(const Keyframe& key);
    bool empty() const { return keys.empty(); }

    std::vector<Keyframe> keys;

    static void Reflect(Reflector<AnimationCurve>& r);
};

// A curve loads like a record of its keys and refuses keys out of time order, which
// would make the segments between them meaningless.
template <>
struct FieldTraits<AnimationCurve> {
    static void Load(AnimationCurve& field, const nlohmann::json& value, LoadContext& context);
    static void Copy(AnimationCurve& field, const AnimationCurve& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const AnimationCurve& field);
};

}  // namespace deadeye
