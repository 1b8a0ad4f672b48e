// Vector, quaternion and scalar helpers.
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace deadeye {

namespace Vec3 {
// Angles come in and go out in degrees and become radians only around the glm and std calls.
// Vec3::Normalized turns very short vectors into exact zero, which AngleAxis and LookRotation test
// for to fall back to identity. The scalar angle helpers use DeltaAngle, built on Repeat, to find
// the short way round and then work as on plain numbers.
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Magnitude(const Vector3& v) { return glm::length(v); }
Vector3 Normalized(const Vector3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3(0.f);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when maxDistanceDelta is negative: the first test then fails and the
    // division below would be by zero.
    if (distance <= maxDistanceDelta || distance == 0.f) return target;
    return current + delta / distance * maxDistanceDelta;
}
float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.f, 1.f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace Vec3

namespace Quat {
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 unit = Vec3::Normalized(axis);
    if (unit == Vector3(0.f)) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first, which gives the order Z, X, Y.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

namespace {
float Wrap360(float degrees) {
    float wrapped = Mathf::Repeat(degrees, 360.f);
    // A tiny negative angle such as -1e-9 plus 360 rounds to 360 itself, which has to read as 0.
    return wrapped >= 360.f ? 0.f : wrapped;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // Decomposes R = Ry * Rx * Rz: row 1, column 2 of R is -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm matrices are column-major: m[column][row].
    float sinX = -m[2][1];
    sinX = std::clamp(sinX, -1.f, 1.f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Within about a quarter of a degree of straight up or down, the terms used for y and z shrink
    // towards zero and their ratio is no longer reliable.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vector3(0.f)) return identity;
    // Up cross forward gives right in this left-handed frame: +Y cross +Z is +X.
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any right vector perpendicular to forward.
        r = glm::cross(std::abs(f.x) < 0.9f ? Vec3::right : Vec3::forward, f);
    }
    r = glm::normalize(r);
    // Recomputed from f and r, so the basis is orthogonal even when the given up leans towards
    // forward.
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign takes the shorter way round.
    Quaternion target = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(a * (1.f - t) + target * t);
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

float Angle(const Quaternion& a, const Quaternion& b) {
    float dot = std::min(std::abs(glm::dot(a, b)), 1.f);
    // The dot product is the cosine of half the angle, hence the doubling. Rotations less than
    // about 0.16 degrees apart count as equal, so RotateTowards snaps to its goal there.
    return dot > 1.f - 1e-6f ? 0.f : std::acos(dot) * 2.f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3; a negative step is clamped to 0 by Slerp
    // and leaves the rotation in place.
    return Slerp(from, to, std::min(1.f, maxDegreesDelta / angle));
}
}  // namespace Quat

namespace Mathf {
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a > b; equal ends give 0 instead of a division by zero.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.f; }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Floor rather than truncation makes negatives wrap upwards: -30 with length 360 gives 330. Clamp
// absorbs rounding at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // A triangle wave: t = 5 with length 4 gives 4 - |5 - 4| = 3, on the way back down.
    return length - std::abs(t - length);
}
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.f) delta -= 360.f;
    return delta;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns target as given, not current + delta: from 350 to 10 with a step of 30 the result is
    // 10, not 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees: maxSpeed 10 and smoothTime 0.5 allow
    // 5 units. The working target moves along with it, so the overshoot test needs originalTarget.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        output = originalTarget;
        // Velocity ends up zero, so the next call starts from rest.
        velocity = deltaTime > 0.f ? (output - originalTarget) / deltaTime : 0.f;
    }
    return output;
}
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Replaces target by its equivalent nearest to current; the result is not wrapped back and may
    // leave [0, 360).
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
float Round(float value) { return std::nearbyint(value); }  // default rounding mode is to-nearest-even
int RoundToInt(float value) { return static_cast<int>(Round(value)); }
// Floor first, as a bare cast cuts towards zero: -1.5 gives -2, not -1.
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and near zero never drops
    // below about 9.5e-7.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.f);
}
}  // namespace Mathf

}  // namespace deadeye
