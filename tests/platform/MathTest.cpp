// The math conventions game code relies on, and the shared random generator.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"

namespace deadeye {
namespace {

// Pins down the conventions of the rotation, vector and scalar helpers, the ranges and
// repeatability of the random generator, and what an event does when its listeners change. The
// rotation tests mostly turn a known axis and compare where it ends up, which ExpectNear does
// component by component within a tolerance. The generator is shared state, so its test seeds it
// before drawing and seeds it again to replay the sequence.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MathTest, EulerTurnsForwardTheLeftHandedWay) {
    struct Case {
        Vector3 euler, forward;
    };
    // Positive yaw turns forward to the right, positive pitch turns it down, and roll leaves it
    // alone. A pitch of -30 lifts it to y = sin 30 = 0.5 and z = cos 30 = 0.866.
    for (const Case& c : {Case{{0, 90, 0}, {1, 0, 0}}, Case{{90, 0, 0}, {0, -1, 0}}, Case{{0, 0, 90}, {0, 0, 1}},
                          Case{{0, 180, 0}, {0, 0, -1}}, Case{{-30, 0, 0}, {0, 0.5f, 0.8660254f}}})
        ExpectNear(Quat::Euler(c.euler) * Vec3::forward, c.forward);
    // Z is applied first: roll then pitch then yaw.
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::right, Vec3::up);
    // Pitch takes up to forward, then yaw takes forward to right. In the opposite order yaw would
    // leave up where it is and pitch would end at forward.
    ExpectNear(Quat::Euler(90, 90, 0) * Vec3::up, Vec3::right);
}

TEST(MathTest, EulerAnglesRoundTripInto0To360) {
    for (const Vector3& e : {Vector3(10, 20, 30), Vector3(-10, -20, -30), Vector3(80, 350, 5), Vector3(0, 0, 0),
                             Vector3(300, 45, 200)}) {
        Vector3 back = Quat::EulerAngles(Quat::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        // More than one triple of angles can describe the same orientation, so the turns are
        // compared and not the numbers.
        EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 1e-2f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectNear(Quat::EulerAngles(Quat::Euler(-10, -20, -30)), {350, 340, 330}, 1e-2f);
}

TEST(MathTest, LookRotationAngleAxisAndSlerp) {
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::forward, {1, 0, 0});
    ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::forward, {0, 1, 0});  // straight up still works
    ExpectNear(Quat::AngleAxis(90, Vec3::up) * Vec3::forward, {1, 0, 0});
    ExpectNear(Quat::Slerp(Quat::identity, Quat::Euler(0, 90, 0), 0.5f) * Vec3::forward, {0.7071068f, 0, 0.7071068f});
    ExpectNear(Quat::Slerp(Quat::identity, Quat::Euler(0, 90, 0), 2.f) * Vec3::forward, {1, 0, 0});  // clamped
}

TEST(MathTest, ScalarHelpers) {
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
    EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2.f);
    EXPECT_FLOAT_EQ(Mathf::Round(3.5f), 4.f);
    EXPECT_FLOAT_EQ(Mathf::Round(-2.5f), -2.f);
    EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);
    EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
    // The signed short way from the first angle to the second: 10 - 350 = -340, and adding 360
    // gives 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    // SmoothDampAngle crosses the 0/360 seam the short way and settles on the target.
    float velocity = 0, angle = 350;
    for (int i = 0; i < 600; ++i) angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.1f, Mathf::Infinity, 1.f / 60);
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0, 1e-2f);
}

TEST(MathTest, RandomRangesAndSeeding) {
    Random::InitState(7);
    std::vector<int> first;
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper end is excluded
        if (i < 10) first.push_back(v);
        float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
        sawMin |= v == 0;
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    for (int expected : first) {
        EXPECT_EQ(Random::Range(0, 3), expected);
        // The result is dropped, but the draw is needed: the first loop took an integer and then a
        // float each round, and leaving one out would shift the sequence.
        Random::Range(1.f, 2.f);
    }
}

struct Listener {
    int hits = 0;
    void OnHit(int amount) { hits += amount; }
};

TEST(EventTest, AddRemoveByIdAndByMemberAndRemoveAll) {
    Event<int> event;
    Listener a, b;
    int lambda = 0;
    event.AddListener(&a, &Listener::OnHit);
    event.AddListener(&b, &Listener::OnHit);
    auto id = event.AddListener([&](int v) { lambda += v; });
    event.Invoke(2);
    event.RemoveListener(&a, &Listener::OnHit);
    event.RemoveListener(id);
    event.Invoke(3);
    EXPECT_EQ(a.hits, 2);
    EXPECT_EQ(b.hits, 5);
    EXPECT_EQ(lambda, 2);
    event.RemoveAllListeners();
    event.Invoke(1);
    EXPECT_EQ(b.hits, 5);
}

TEST(EventTest, ListenerRemovingItselfOrAddingDuringInvoke) {
    Event<> event;
    int calls = 0;
    Event<>::ListenerId self = 0;
    // The lambda reads self only when it is invoked, after this assignment has stored the id. The
    // first call counts 1 and swaps the listener for the new one, so the second adds 10 and makes
    // 11.
    self = event.AddListener([&] {
        ++calls;
        event.RemoveListener(self);
        event.AddListener([&] { calls += 10; });
    });
    event.Invoke();
    EXPECT_EQ(calls, 1);  // the listener added during the call waits for the next one
    event.Invoke();
    EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace deadeye
