// The straight-line navigation agent: arrival within the stopping distance, speeds, turning.
#include <gtest/gtest.h>

#include "platform/kits/nav/NavMeshAgent.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

class NavMeshAgentTest : public test::TestWorld {
protected:
    NavMeshAgent* MakeAgent(const Vector3& at = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Partner");
        go->transform()->set_position(at);
        return go->AddComponent<NavMeshAgent>();
    }
};

TEST_F(NavMeshAgentTest, StopsWithinTheStoppingDistanceAndStaysThere) {
    struct Case {
        float stoppingDistance, acceleration;
        bool autoBraking;
    };
    const Case cases[] = {{0.f, 8.f, true}, {1.5f, 8.f, true}, {2.f, 0.f, false}, {0.5f, 2.f, false}};
    for (const Case& c : cases) {
        NavMeshAgent* agent = MakeAgent({1, 0.5f, 1});
        agent->stoppingDistance = c.stoppingDistance;
        agent->acceleration = c.acceleration;
        agent->autoBraking = c.autoBraking;
        ASSERT_TRUE(agent->SetDestination({1, 0, 11}));
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.f);
        RunFor(8.0);
        EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + 1e-3f) << c.stoppingDistance;
        EXPECT_GE(agent->remainingDistance(), c.stoppingDistance - 1e-3f) << c.stoppingDistance;
        EXPECT_EQ(agent->velocity(), Vec3::zero);
        EXPECT_FLOAT_EQ(agent->transform()->position().y, 0.5f);  // walks across the ground, height kept
        const Vector3 arrived = agent->transform()->position();
        RunFor(1.0);
        EXPECT_EQ(agent->transform()->position(), arrived);
    }
}

TEST_F(NavMeshAgentTest, AcceleratesToItsTopSpeedAlongTheStraightLine) {
    NavMeshAgent* agent = MakeAgent();
    agent->speed = 4.f;
    agent->acceleration = 8.f;
    agent->SetDestination({0, 0, 100});
    RunFor(0.25, 0.125);
    EXPECT_NEAR(Vec3::Magnitude(agent->velocity()), 2.f, 1e-4f);
    RunFor(1.0, 0.125);
    EXPECT_NEAR(Vec3::Magnitude(agent->velocity()), 4.f, 1e-4f);
    EXPECT_NEAR(agent->transform()->position().x, 0.f, 1e-5f);

    agent->acceleration = 0.f;  // instant top speed
    agent->speed = 10.f;
    RunFor(0.125, 0.125);
    EXPECT_NEAR(Vec3::Magnitude(agent->velocity()), 10.f, 1e-4f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsTravelAtItsAngularSpeed) {
    NavMeshAgent* agent = MakeAgent();
    agent->angularSpeed = 90.f;
    agent->SetDestination({20, 0, 0});  // to the right: a quarter turn
    RunFor(0.5, 0.125);
    EXPECT_NEAR(Quat::Angle(agent->transform()->rotation(), Quat::identity), 45.f, 0.1f);
    RunFor(1.0, 0.125);
    EXPECT_NEAR(Vec3::Distance(agent->transform()->forward(), Vec3::right), 0.f, 1e-4f);
}

TEST_F(NavMeshAgentTest, StoppedResetAndWarpedAgentsHoldStill) {
    NavMeshAgent* agent = MakeAgent();
    agent->SetDestination({0, 0, 10});
    RunFor(0.5);
    agent->isStopped = true;
    const Vector3 held = agent->transform()->position();
    RunFor(1.0);
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    RunFor(0.5);
    EXPECT_GT(agent->transform()->position().z, held.z);

    agent->Warp({5, 0, 5});
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    RunFor(0.5);
    EXPECT_EQ(agent->transform()->position(), Vector3(5, 0, 5));

    agent->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
}

TEST_F(NavMeshAgentTest, PointsThatAreNotFiniteAreRefusedAndTheAgentKeepsItsWay) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> broken = {{inf, 0, 0}, {0, 0, -inf}, {std::nanf(""), 0, 1}, {0, inf, 0}};
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    for (const Vector3& point : broken) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y << ", " << point.z);
        EXPECT_FALSE(agent->SetDestination(point));
        EXPECT_FALSE(agent->Warp(point));
        EXPECT_EQ(agent->destination(), Vector3(0, 0, 10));
        RunFor(0.25);
        const Vector3 at = agent->transform()->position();
        EXPECT_TRUE(Vec3::IsFinite(at));
        EXPECT_EQ(at.x, 0.f);
        EXPECT_TRUE(agent->hasPath());
    }
    RunFor(5.0);
    EXPECT_TRUE(Vec3::IsFinite(agent->transform()->eulerAngles()));
    EXPECT_NEAR(agent->transform()->position().z, 10.f, 1e-3f);
}

}  // namespace
}  // namespace deadeye
