// The standard easing curves: a fraction of a tween's time in, a fraction of its way out.
#pragma once

namespace deadeye {

// Linear, then each family's In, Out and InOut variants in this fixed order.
enum class EaseType {
    Linear = 0,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
};

namespace Ease {
// Overshoot of the Back family (about 10% past the ends); InOut scales it by 1.525.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased fraction for t in [0, 1]: 0 at 0 and exactly 1 at 1 for every type. Back and
// Elastic leave [0, 1] on the way.
float Evaluate(EaseType type, float t);
}  // namespace Ease

}  // namespace deadeye
