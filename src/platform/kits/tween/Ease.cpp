// The easing equations in their common closed forms (Elastic: amplitude 1, period 0.4).
#include "platform/kits/tween/Ease.h"

#include <cmath>

#include "platform/math/Math.h"

namespace deadeye {

namespace {

// Turns a fraction of time into an eased fraction of the way, with a closed formula for each curve
// type. Ease::Evaluate settles both ends first, so its switch handles the values between 0 and 1.
// The power families share three helpers, and the Bounce family rests on BounceOut alone, which
// strings together four parabolas of the same steepness. No state is kept between calls.
float BounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        // Shifts t so that the arc's low point is at 0. At t = 1 / 2.75 the shifted value is -0.5
        // / 2.75, and 7.5625 times its square is 0.25, so the arc starts at 1, where the first one
        // ended.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// In form of a power curve; Out and InOut are built from it by symmetry.
float PowerIn(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float PowerOut(float t, int power) { return 1.f - std::pow(1.f - t, static_cast<float>(power)); }
// Each half runs at double speed over half the way, and both give 0.5 in the middle. With power 2,
// t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float PowerInOut(float t, int power) {
    return t < 0.5f ? 0.5f * std::pow(2.f * t, static_cast<float>(power))
                    : 1.f - 0.5f * std::pow(2.f * (1.f - t), static_cast<float>(power));
}

}  // namespace

float Ease::Evaluate(EaseType type, float t) {
    constexpr float pi = Mathf::PI;
    // The ends are exact for every curve, so a tween's first and last frames sit on its ends.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::QuadIn: return PowerIn(t, 2);
        case EaseType::QuadOut: return PowerOut(t, 2);
        case EaseType::QuadInOut: return PowerInOut(t, 2);
        case EaseType::CubicIn: return PowerIn(t, 3);
        case EaseType::CubicOut: return PowerOut(t, 3);
        case EaseType::CubicInOut: return PowerInOut(t, 3);
        case EaseType::QuartIn: return PowerIn(t, 4);
        case EaseType::QuartOut: return PowerOut(t, 4);
        case EaseType::QuartInOut: return PowerInOut(t, 4);
        case EaseType::QuintIn: return PowerIn(t, 5);
        case EaseType::QuintOut: return PowerOut(t, 5);
        case EaseType::QuintInOut: return PowerInOut(t, 5);
        case EaseType::SineIn: return 1.f - std::cos(t * pi / 2.f);
        case EaseType::SineOut: return std::sin(t * pi / 2.f);
        case EaseType::SineInOut: return 0.5f * (1.f - std::cos(pi * t));
        // 1024 is 2 to the 10th, so just above 0 this is about 0.001; the exact 0 comes from the
        // early return.
        case EaseType::ExpoIn: return std::pow(1024.f, t - 1.f);
        case EaseType::ExpoOut: return 1.f - std::pow(2.f, -10.f * t);
        case EaseType::ExpoInOut:
            return t < 0.5f ? 0.5f * std::pow(1024.f, 2.f * t - 1.f) : 0.5f * (2.f - std::pow(2.f, -10.f * (2.f * t - 1.f)));
        case EaseType::CircIn: return 1.f - std::sqrt(1.f - t * t);
        case EaseType::CircOut: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case EaseType::CircInOut:
            return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                            : 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
        case EaseType::ElasticIn: return -std::pow(2.f, 10.f * (t - 1.f)) * std::sin((t - 1.1f) * 5.f * pi);
        case EaseType::ElasticOut: return std::pow(2.f, -10.f * t) * std::sin((t - 0.1f) * 5.f * pi) + 1.f;
        case EaseType::ElasticInOut: {
            const float k = 2.f * t;
            // Both halves use the same sine. At k = 1 it is sin(-pi / 2) = -1, so this half ends
            // at 0.5 and the next starts at -0.5 + 1 = 0.5.
            if (k < 1.f) return -0.5f * std::pow(2.f, 10.f * (k - 1.f)) * std::sin((k - 1.1f) * 5.f * pi);
            return 0.5f * std::pow(2.f, -10.f * (k - 1.f)) * std::sin((k - 1.1f) * 5.f * pi) + 1.f;
        }
        case EaseType::BackIn: {
            const float s = kBackOvershoot;
            // Negative while t is below s / (s + 1), about 0.63, which is the pull backwards
            // before the move.
            return t * t * ((s + 1.f) * t - s);
        }
        case EaseType::BackOut: {
            const float s = kBackOvershoot;
            const float k = t - 1.f;
            return k * k * ((s + 1.f) * k + s) + 1.f;
        }
        case EaseType::BackInOut: {
            const float s = kBackOvershoot * 1.525f;
            float k = 2.f * t;
            if (k < 1.f) return 0.5f * (k * k * ((s + 1.f) * k - s));
            // Moves the second half to -1..0, so that it ends at k = 0 with the value 1.
            k -= 2.f;
            return 0.5f * (k * k * ((s + 1.f) * k + s) + 2.f);
        }
        case EaseType::BounceIn: return 1.f - BounceOut(1.f - t);
        case EaseType::BounceOut: return BounceOut(t);
        case EaseType::BounceInOut: return t < 0.5f ? 0.5f * (1.f - BounceOut(1.f - 2.f * t)) : 0.5f * BounceOut(2.f * t - 1.f) + 0.5f;
    }
    // Reached only by a value that matches no case, which is then treated as linear.
    return t;
}

}  // namespace deadeye
