// Rigid bodies in the fixed step: gravity, forces, explosions, collisions and the
// hand-over between the simulation and the transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestScene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace deadeye::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // A ball of radius 0.5 with a body, floating unless gravity is asked for.
    static Rigidbody* Ball(const Vector3& position, bool gravity, float mass = 1.f) {
        SphereCollider* sphere = AddSphere("Ball", position, 0.5f);
        auto* body = sphere->gameObject()->AddComponent<Rigidbody>();
        body->set_useGravity(gravity);
        body->set_mass(mass);
        return body;
    }
    static int FixedStepsSoFar() { return static_cast<int>(std::lround(Time::fixedTime / Time::fixedDeltaTime)); }
};

TEST_F(RigidbodyTest, FallsUnderGravityInFixedStepsOnly) {
    Rigidbody* ball = Ball({0, 10, 0}, true);
    // A frame shorter than the fixed step runs no step and moves nothing.
    Step(0.01);
    EXPECT_EQ(FixedStepsSoFar(), 0);
    EXPECT_EQ(ball->position(), Vector3(0, 10, 0));

    RunFor(0.5);
    const int n = FixedStepsSoFar();
    ASSERT_GE(n, 24);
    const float dt = Time::fixedDeltaTime;
    // Each step adds g dt to the speed, then moves by the new speed.
    EXPECT_NEAR(ball->velocity().y, -9.81f * dt * static_cast<float>(n), 1e-3f);
    EXPECT_NEAR(ball->position().y, 10.f - 9.81f * dt * dt * static_cast<float>(n * (n + 1)) / 2.f, 1e-3f);
    EXPECT_NEAR(ball->position().x, 0.f, 1e-5f);

    // Frozen time freezes the body where it is.
    const Vector3 frozenAt = ball->position();
    const Vector3 frozenSpeed = ball->velocity();
    Time::timeScale = 0.f;
    RunFor(1.0);
    EXPECT_EQ(ball->position(), frozenAt);
    EXPECT_EQ(ball->velocity(), frozenSpeed);
}

TEST_F(RigidbodyTest, GravityCanBeSwitchedOffPerBodyAndChangedForAll) {
    Rigidbody* floating = Ball({0, 10, 0}, false);
    Rigidbody* falling = Ball({5, 10, 0}, true);
    Physics::set_gravity({0, -2, 0});
    RunFor(0.5);
    EXPECT_NEAR(floating->position().y, 10.f, 1e-5f);
    EXPECT_NEAR(falling->velocity().y, -2.f * static_cast<float>(Time::fixedTime), 1e-3f);
}

TEST_F(RigidbodyTest, ComesToRestOnAStaticCollider) {
    AddBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* ball = Ball({0, 3, 0}, true);
    RunFor(3.0);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->velocity().y, 0.f, 0.1f);
    // The written-back pose is what queries see.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    EXPECT_EQ(hit.rigidbody.get(), ball);
    EXPECT_NEAR(hit.point.y, 1.f, 0.05f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 expectedChange;  // for 4 units along +X on a body of mass 2, over one 0.02 s step
};
// Cases print by name in failure messages.
inline std::ostream& operator<<(std::ostream& out, const ForceCase& c) { return out << c.name; }


class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirOwnRule) {
    Rigidbody* ball = Ball({0, 0, 0}, false, 2.f);
    ball->AddForce({4, 0, 0}, GetParam().mode);
    Step(Time::fixedDeltaTime + 1e-4);
    ASSERT_EQ(FixedStepsSoFar(), 1);
    EXPECT_TRUE(Near(ball->velocity(), GetParam().expectedChange, 1e-4f));
    // Forces do not linger into later steps.
    Step(Time::fixedDeltaTime);
    EXPECT_TRUE(Near(ball->velocity(), GetParam().expectedChange, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {0.04f, 0, 0}},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {0.08f, 0, 0}},
                                           ForceCase{"Impulse", ForceMode::Impulse, {2.f, 0, 0}},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {4.f, 0, 0}}),
                         [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ExplosionThrowsBodiesUpAndAwayWithinItsRadiusOnly) {
    Rigidbody* near = Ball({3, 0, 0}, false, 2.f);
    Rigidbody* far = Ball({0, 0, -6}, false, 2.f);
    const Vector3 centre{0, 0, 0};
    for (Rigidbody* body : {near, far}) body->AddExplosionForce(10.f, centre, 5.f, 1.f, ForceMode::Impulse);

    // The near ball's surface is 2.5 from the centre: half strength, 5 units of impulse on
    // 2 units of mass, pointing away from a point 1 below the centre.
    const Vector3 away = glm::normalize(Vector3(3, 1, 0));
    EXPECT_TRUE(Near(near->velocity(), away * 2.5f, 1e-4f));
    // The far ball's surface is 5.5 away, beyond the radius.
    EXPECT_EQ(far->velocity(), Vec3::zero);

    RunFor(0.5);
    EXPECT_GT(near->position().x, 3.5f);
    EXPECT_GT(near->position().y, 0.2f);
    EXPECT_EQ(far->position(), Vector3(0, 0, -6));
}

TEST_F(RigidbodyTest, ExplosionFallsOffLinearlyAndAZeroRadiusReachesEverywhere) {
    for (float surfaceDistance : {0.f, 1.f, 2.f, 3.f, 4.f}) {
        Rigidbody* ball = Ball({surfaceDistance + 0.5f, 50, 0}, false);
        ball->AddExplosionForce(8.f, {0, 50, 0}, 4.f, 0.f, ForceMode::VelocityChange);
        EXPECT_NEAR(glm::length(ball->velocity()), 8.f * (1.f - surfaceDistance / 4.f), 1e-4f) << surfaceDistance;
        EXPECT_NEAR(ball->velocity().y, 0.f, 1e-5f) << "no lift without an upwards modifier";
    }
    Rigidbody* distant = Ball({100, 0, 0}, false);
    distant->AddExplosionForce(8.f, {0, 0, 0}, 0.f, 0.f, ForceMode::VelocityChange);
    EXPECT_TRUE(Near(distant->velocity(), {8, 0, 0}));
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndIgnoreForces) {
    Rigidbody* rocket = Ball({0, 5, 0}, true);
    rocket->set_isKinematic(true);
    rocket->AddForce({0, 100, 0}, ForceMode::Impulse);
    RunFor(0.5);
    EXPECT_EQ(rocket->position(), Vector3(0, 5, 0));
    EXPECT_EQ(rocket->velocity(), Vec3::zero);

    rocket->transform()->set_position({2, 5, 0});
    RunFor(0.1);
    EXPECT_EQ(rocket->position(), Vector3(2, 5, 0));

    // Released, as a struck rocket is, it falls from where it was placed.
    rocket->set_isKinematic(false);
    rocket->AddExplosionForce(5.f, {2, 4, 0}, 4.f, 0.4f, ForceMode::Impulse);
    RunFor(0.1);
    EXPECT_GT(rocket->position().y, 5.f);
    RunFor(2.0);
    EXPECT_LT(rocket->position().y, 0.f);
    EXPECT_NEAR(rocket->position().x, 2.f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyMadeKinematicAfterFallingIsPlacedBackWhereItStarted) {
    Rigidbody* ball = Ball({0, 10, 0}, true);
    RunFor(0.5);
    ASSERT_LT(ball->position().y, 9.f) << "it fell";
    ball->set_isKinematic(true);
    Step();
    ball->transform()->set_position({0, 10, 0});
    // Only a ball that really stands at its start again catches one dropped onto it.
    Rigidbody* dropped = Ball({0, 11.5f, 0}, true);
    RunFor(1.0);
    EXPECT_NEAR(dropped->position().y, 11.f, 0.05f);
}

TEST_F(RigidbodyTest, ABodyWithoutCollidersFliesAtItsVelocity) {
    // The bullet of the bullet camera: a body of its own, sent off at 5000 units a second.
    GameObject* bullet = Place("Bullet", {0, 1, 0});
    auto* body = bullet->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    Step(Time::fixedDeltaTime + 1e-4);
    body->set_velocity({0, 0, 5000});
    Step(Time::fixedDeltaTime);
    EXPECT_NEAR(bullet->transform()->position().z, 5000.f * Time::fixedDeltaTime, 1.f);
    EXPECT_NEAR(body->velocity().z, 5000.f, 1e-2f);
}

TEST_F(RigidbodyTest, BodiesAddedAtRunTimeJoinTheSimulation) {
    BoxCollider* crate = AddBox("Crate", {0, 5, 0}, {1, 1, 1});
    RunFor(0.2);
    EXPECT_EQ(crate->transform()->position(), Vector3(0, 5, 0));
    auto* body = crate->gameObject()->AddComponent<Rigidbody>();
    RunFor(0.5);
    EXPECT_LT(body->position().y, 4.f);

    // Removing the body again leaves a plain collider that stays put.
    Object::Destroy(body);
    Step();
    const Vector3 left = crate->transform()->position();
    RunFor(0.5);
    EXPECT_EQ(crate->transform()->position(), left);
}

TEST_F(RigidbodyTest, ABodyFallsApartFromItsParentAndCarriesItsChildColliders) {
    // A body on a root with its colliders on children, as a broken vehicle's parts are.
    AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* part = Place("Part", {0, 4, 0});
    part->AddComponent<Rigidbody>();
    AddBox("Panel", {1, 4, 0}, {1, 0.2f, 1}, part->transform());
    AddBox("Panel", {-1, 4, 0}, {1, 0.2f, 1}, part->transform());
    RunFor(3.0);
    // It lands flat on its two panels, their undersides on the ground.
    EXPECT_NEAR(part->transform()->position().y, 0.1f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vec3::down, hit));
    EXPECT_EQ(hit.collider->transform()->parent(), part->transform());
}

TEST_F(RigidbodyTest, FrozenRotationKeepsTheBodyUpright) {
    Rigidbody* spinning = Ball({0, 0, 0}, false);
    Rigidbody* frozen = Ball({5, 0, 0}, false);
    frozen->set_freezeRotation(true);
    EXPECT_EQ(frozen->constraints(), FreezeRotation);
    for (Rigidbody* body : {spinning, frozen}) body->set_angularVelocity({2, 3, 1});
    RunFor(0.5);
    EXPECT_GT(Quat::Angle(spinning->rotation(), Quat::identity), 10.f);
    EXPECT_LT(Quat::Angle(frozen->rotation(), Quat::identity), 1e-3f);

    // Teleporting a dynamic body by its transform moves it in the simulation too.
    frozen->transform()->set_position({5, 20, 0});
    RunFor(0.1);
    EXPECT_NEAR(frozen->position().y, 20.f, 1e-4f);
}

TEST_F(RigidbodyTest, ABodyAtRestFallsAsleepAndItsTransformIsLeftAlone) {
    struct Case {
        const char* name;
        Vector3 spin;  // radians per second given as it starts; a spun ball rolls to rest turned
    };
    const Case cases[] = {{"set down", Vec3::zero}, {"rolled", {0.f, 0.f, 6.f}}};
    AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    float x = -10.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* ball = Ball({x += 10.f, 0.5f, 0}, true);
        ball->set_angularDrag(2.f);
        ball->set_angularVelocity(c.spin);
        RunFor(0.5);
        EXPECT_FALSE(ball->IsSleeping());
        RunFor(4.0);
        ASSERT_TRUE(ball->IsSleeping());
        const unsigned long pose = ball->transform()->poseVersion();
        RunFor(1.0);
        EXPECT_EQ(ball->transform()->poseVersion(), pose);
        EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    }
}

TEST_F(RigidbodyTest, ABodyHandedAgainTheSpeedsItStartedWithAfterItSleptMovesOff) {
    struct Case {
        const char* name;
        Vector3 velocity, spin;  // given as it starts, and again once it sleeps
    };
    const Case cases[] = {{"thrown up", {0.f, 4.f, 0.f}, Vec3::zero}, {"spun", Vec3::zero, {0.f, 0.f, 6.f}}};
    AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    float x = -10.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* ball = Ball({x += 10.f, 0.5f, 0}, true);
        ball->set_angularDrag(2.f);
        ball->set_velocity(c.velocity);
        ball->set_angularVelocity(c.spin);
        RunFor(5.0);
        ASSERT_TRUE(ball->IsSleeping());
        const Vector3 slept = ball->position();
        ball->set_velocity(c.velocity);
        ball->set_angularVelocity(c.spin);
        RunFor(0.2);
        EXPECT_FALSE(ball->IsSleeping());
        EXPECT_GT(glm::length(ball->position() - slept), 0.02f);
    }
}

TEST_F(RigidbodyTest, ABodyRemadeInTheSimulationFliesOnAtItsSpeed) {
    struct Case {
        const char* name;
        void (*remake)(Rigidbody& ball);
    };
    const Case cases[] = {
        {"disabled and enabled again",
         [](Rigidbody& ball) {
             ball.set_enabled(false);
             ball.set_enabled(true);
         }},
        {"made kinematic for a step", [](Rigidbody& ball) { ball.set_isKinematic(true); }},
    };
    float z = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* ball = Ball({0, 0, z += 5.f}, false);
        ball->set_velocity({3, 0, 0});
        RunFor(0.5);
        c.remake(*ball);
        RunFor(0.02, 0.02);
        ball->set_isKinematic(false);
        const float x = ball->position().x;
        RunFor(0.5);
        EXPECT_NEAR(ball->position().x - x, 1.5f, 0.1f);
    }
}

TEST_F(RigidbodyTest, ABodyStandsOnItsSolidCollidersOnly) {
    struct Case {
        const char* name;
        void (*change)(SphereCollider& shape);
        bool fallsThrough;
    };
    const Case cases[] = {
        {"its collider made a trigger", [](SphereCollider& shape) { shape.set_isTrigger(true); }, true},
        {"made a trigger and solid again",
         [](SphereCollider& shape) {
             shape.set_isTrigger(true);
             shape.set_isTrigger(false);
         },
         false},
        {"its collider disabled", [](SphereCollider& shape) { shape.set_enabled(false); }, true},
    };
    AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    float x = -10.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The collider hangs below the body's object, as a ragdoll's limbs do.
        GameObject* holder = Place("Holder", {x += 5.f, 0.5f, 0});
        auto* body = holder->AddComponent<Rigidbody>();
        SphereCollider* shape = AddSphere("Shape", {x, 0.5f, 0}, 0.5f, holder->transform());
        RunFor(1.0);
        ASSERT_NEAR(body->position().y, 0.5f, 0.05f);
        c.change(*shape);
        RunFor(1.0);
        EXPECT_EQ(body->position().y < -1.f, c.fallsThrough) << body->position().y;
    }
}

TEST_F(RigidbodyTest, ABodySleepsAfterItsOwnRestAndRefusesThresholdsThatAreNotUsable) {
    AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* patient = Ball({0, 0.5f, 0}, true);
    Rigidbody* quick = Ball({5, 0.5f, 0}, true);
    quick->set_sleepThresholds(0.8f, 1.f, 0.5f);
    RunFor(1.0);
    EXPECT_TRUE(quick->IsSleeping());
    EXPECT_FALSE(patient->IsSleeping()) << "the usual rest is two seconds";
    RunFor(1.5);
    EXPECT_TRUE(patient->IsSleeping());

    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const Vector3 refused[] = {{nan, 1.f, 1.f}, {1.f, -1.f, 1.f}, {1.f, 1.f, 0.f}, {1.f, 1.f, inf}, {-0.1f, 1.f, 1.f}};
    for (const Vector3& t : refused) {
        SCOPED_TRACE(testing::Message() << t.x << ", " << t.y << ", " << t.z);
        quick->set_sleepThresholds(t.x, t.y, t.z);
        EXPECT_EQ(quick->sleepVelocity(), 0.8f);
        EXPECT_EQ(quick->sleepAngularVelocity(), 1.f);
        EXPECT_EQ(quick->sleepRestSeconds(), 0.5f);
    }
}

TEST_F(RigidbodyTest, ABodyLyingStillSleepsAfterItsStillRestOneThatStillRollsAfterItsRest) {
    struct Case {
        const char* name;
        Vector3 spin;        // radians per second given as it starts
        bool stillRest;      // a still rest of a quarter second besides the rest of one second
        bool asleepAtHalf;   // asleep half a second in
    };
    const Case cases[] = {
        {"set down, still rest", Vec3::zero, true, true},
        {"set down, rest only", Vec3::zero, false, false},
        // Rolling at 2 m/s it is below the loose sleep speeds but well above a tenth of them.
        {"rolling, still rest", {0.f, 0.f, 4.f}, true, false},
    };
    AddBox("Ground", {0, -0.5f, 0}, {200, 1, 40});
    float z = -10.f;
    std::vector<Rigidbody*> balls;
    for (const Case& c : cases) {
        Rigidbody* ball = Ball({0, 0.5f, z += 10.f}, true);
        ball->set_sleepThresholds(10.f, 10.f, 1.f);
        if (c.stillRest) ball->set_stillRestSeconds(0.25f);
        ball->set_angularVelocity(c.spin);
        balls.push_back(ball);
    }
    RunFor(0.5);
    for (std::size_t i = 0; i < balls.size(); ++i) EXPECT_EQ(balls[i]->IsSleeping(), cases[i].asleepAtHalf) << cases[i].name;
    RunFor(0.75);
    for (std::size_t i = 0; i < balls.size(); ++i) EXPECT_TRUE(balls[i]->IsSleeping()) << cases[i].name;

    balls[0]->set_stillRestSeconds(-1.f);
    EXPECT_EQ(balls[0]->stillRestSeconds(), 0.25f);
    balls[0]->set_stillRestSeconds(std::nanf(""));
    EXPECT_EQ(balls[0]->stillRestSeconds(), 0.25f);
}

struct WakeCase {
    const char* name;
    // Done to a ball asleep on the ground at (0, 0.5, 0); the ground is passed along.
    void (*wake)(Rigidbody& ball, BoxCollider& ground);
    // After a little while the ball is above (rises) or below (falls) where it slept.
    bool rises;
};
// Cases print by name in failure messages.
inline std::ostream& operator<<(std::ostream& out, const WakeCase& c) { return out << c.name; }

class SleepingBodies : public RigidbodyTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(SleepingBodies, WakeWhenSomethingChangesForThem) {
    const WakeCase& c = GetParam();
    BoxCollider* ground = AddBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* ball = Ball({0, 0.5f, 0}, true);
    RunFor(4.0);
    ASSERT_TRUE(ball->IsSleeping());
    c.wake(*ball, *ground);
    RunFor(0.2);
    EXPECT_FALSE(ball->IsSleeping());
    if (c.rises) EXPECT_GT(ball->position().y, 0.7f);
    else EXPECT_LT(ball->position().y, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Wakers, SleepingBodies,
    ::testing::Values(
        WakeCase{"NewVelocity", [](Rigidbody& ball, BoxCollider&) { ball.set_velocity({0, 4, 0}); }, true},
        WakeCase{"Impulse", [](Rigidbody& ball, BoxCollider&) { ball.AddForce({0, 4, 0}, ForceMode::Impulse); }, true},
        WakeCase{"MovedByGameCode", [](Rigidbody& ball, BoxCollider&) { ball.MovePosition({0, 3, 0}); }, true},
        WakeCase{"GroundTakenAway", [](Rigidbody&, BoxCollider& ground) { ground.set_enabled(false); }, false},
        WakeCase{"GroundMovedAway", [](Rigidbody&, BoxCollider& ground) { ground.transform()->set_position({50, -0.5f, 0}); },
                 false}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadeye::test
