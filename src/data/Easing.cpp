// Penner easing equations (tween.js forms; Back overshoot 1.70158, Elastic amplitude 1,
// period 0.4, phase 0.1).
#include "data/Easing.h"

#include <cmath>

namespace deadeye {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 1.70158f * 1.525f;
constexpr float kElasticPeriod = 0.4f;
constexpr float kElasticPhase = 0.1f;

float Identity(float k) { return k; }
float QuadIn(float k) { return k * k; }
float QuadOut(float k) { return k * (2 - k); }
float QuadInOut(float k) {
    k *= 2;
    if (k < 1) return 0.5f * k * k;
    k -= 1;
    return -0.5f * (k * (k - 2) - 1);
}
float CubicIn(float k) { return k * k * k; }
float CubicOut(float k) {
    k -= 1;
    return k * k * k + 1;
}
float CubicInOut(float k) {
    k *= 2;
    if (k < 1) return 0.5f * k * k * k;
    k -= 2;
    return 0.5f * (k * k * k + 2);
}
float QuartIn(float k) { return k * k * k * k; }
float QuartOut(float k) {
    k -= 1;
    return 1 - k * k * k * k;
}
float QuartInOut(float k) {
    k *= 2;
    if (k < 1) return 0.5f * k * k * k * k;
    k -= 2;
    return -0.5f * (k * k * k * k - 2);
}
float QuintIn(float k) { return k * k * k * k * k; }
float QuintOut(float k) {
    k -= 1;
    return k * k * k * k * k + 1;
}
float QuintInOut(float k) {
    k *= 2;
    if (k < 1) return 0.5f * k * k * k * k * k;
    k -= 2;
    return 0.5f * (k * k * k * k * k + 2);
}
float SineIn(float k) { return 1 - std::cos(k * kPi / 2); }
float SineOut(float k) { return std::sin(k * kPi / 2); }
float SineInOut(float k) { return 0.5f * (1 - std::cos(kPi * k)); }
float ExpoIn(float k) { return k == 0 ? 0 : std::pow(1024.f, k - 1); }
float ExpoOut(float k) { return k == 1 ? 1 : 1 - std::pow(2.f, -10 * k); }
float ExpoInOut(float k) {
    if (k == 0) return 0;
    if (k == 1) return 1;
    k *= 2;
    if (k < 1) return 0.5f * std::pow(1024.f, k - 1);
    return 0.5f * (-std::pow(2.f, -10 * (k - 1)) + 2);
}
float CircIn(float k) { return 1 - std::sqrt(1 - k * k); }
float CircOut(float k) {
    k -= 1;
    return std::sqrt(1 - k * k);
}
float CircInOut(float k) {
    k *= 2;
    if (k < 1) return -0.5f * (std::sqrt(1 - k * k) - 1);
    k -= 2;
    return 0.5f * (std::sqrt(1 - k * k) + 1);
}
float ElasticIn(float k) {
    if (k == 0) return 0;
    if (k == 1) return 1;
    k -= 1;
    return -(std::pow(2.f, 10 * k) * std::sin((k - kElasticPhase) * (2 * kPi) / kElasticPeriod));
}
float ElasticOut(float k) {
    if (k == 0) return 0;
    if (k == 1) return 1;
    return std::pow(2.f, -10 * k) * std::sin((k - kElasticPhase) * (2 * kPi) / kElasticPeriod) + 1;
}
float ElasticInOut(float k) {
    if (k == 0) return 0;
    if (k == 1) return 1;
    k *= 2;
    k -= 1;
    const float wave = std::sin((k - kElasticPhase) * (2 * kPi) / kElasticPeriod);
    if (k < 0) return -0.5f * std::pow(2.f, 10 * k) * wave;
    return std::pow(2.f, -10 * k) * wave * 0.5f + 1;
}
float BackIn(float k) { return k * k * ((kBack + 1) * k - kBack); }
float BackOut(float k) {
    k -= 1;
    return k * k * ((kBack + 1) * k + kBack) + 1;
}
float BackInOut(float k) {
    k *= 2;
    if (k < 1) return 0.5f * (k * k * ((kBackInOut + 1) * k - kBackInOut));
    k -= 2;
    return 0.5f * (k * k * ((kBackInOut + 1) * k + kBackInOut) + 2);
}
float BounceOut(float k) {
    if (k < 1 / 2.75f) return 7.5625f * k * k;
    if (k < 2 / 2.75f) {
        k -= 1.5f / 2.75f;
        return 7.5625f * k * k + 0.75f;
    }
    if (k < 2.5f / 2.75f) {
        k -= 2.25f / 2.75f;
        return 7.5625f * k * k + 0.9375f;
    }
    k -= 2.625f / 2.75f;
    return 7.5625f * k * k + 0.984375f;
}
float BounceIn(float k) { return 1 - BounceOut(1 - k); }
float BounceInOut(float k) { return k < 0.5f ? BounceIn(k * 2) * 0.5f : BounceOut(k * 2 - 1) * 0.5f + 0.5f; }
}  // namespace

const std::map<Easing::Type, Easing::Function>& Easing::interpolation() {
    static const std::map<Type, Function> table{
        {Type::QuadraticIn, QuadIn},       {Type::QuadraticOut, QuadOut},       {Type::QuadraticInOut, QuadInOut},
        {Type::CubicIn, CubicIn},          {Type::CubicOut, CubicOut},          {Type::CubicInOut, CubicInOut},
        {Type::QuarticIn, QuartIn},        {Type::QuarticOut, QuartOut},        {Type::QuarticInOut, QuartInOut},
        {Type::QuinticIn, QuintIn},        {Type::QuinticOut, QuintOut},        {Type::QuinticInOut, QuintInOut},
        {Type::SinusoidalIn, SineIn},      {Type::SinusoidalOut, SineOut},      {Type::SinusoidalInOut, SineInOut},
        {Type::ExponentialIn, ExpoIn},     {Type::ExponentialOut, ExpoOut},     {Type::ExponentialInOut, ExpoInOut},
        {Type::CircularIn, CircIn},        {Type::CircularOut, CircOut},        {Type::CircularInOut, CircInOut},
        {Type::ElasticIn, ElasticIn},      {Type::ElasticOut, ElasticOut},      {Type::ElasticInOut, ElasticInOut},
        {Type::BackIn, BackIn},            {Type::BackOut, BackOut},            {Type::BackInOut, BackInOut},
        {Type::BounceIn, BounceIn},        {Type::BounceOut, BounceOut},        {Type::BounceInOut, BounceInOut},
    };
    return table;
}

Easing::Function Easing::Get(Type type) {
    if (type == Type::Linear) return Identity;
    auto it = interpolation().find(type);
    return it == interpolation().end() ? Identity : it->second;
}

}  // namespace deadeye
