// The navigation agent: its path around cover, arrival within the stopping distance, speeds, turning.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/kits/nav/NavMeshAgent.h"
#include "platform/kits/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Sends a navigation agent over ground baked from box colliders and checks where it goes, how fast
// it moves and turns, and which scene changes cause a new bake. The constructor lays the ground
// before each test; a test then adds blocks, makes an agent, gives it a destination and advances
// simulated frames with RunFor or Step, reading the agent's state in between. All objects of a
// test share one world and its navigation mesh, so a still block added midway changes the paths
// that are asked for after it.
class NavMeshAgentTest : public test::TestWorld {
protected:
    // Open ground, its top at height 0, for the mesh to be baked on.
    NavMeshAgentTest() { AddBlock("Ground", {0, -0.5f, 0}, {120, 1, 120}); }
    // The position is the block's centre, so a block of height 2 has to sit at y = 1 to stand on
    // the ground. The collider is returned so that the caller can still turn it into a trigger.
    static BoxCollider* AddBlock(const std::string& name, const Vector3& at, const Vector3& size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }
    NavMeshAgent* MakeAgent(const Vector3& at = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Partner");
        go->transform()->set_position(at);
        return go->AddComponent<NavMeshAgent>();
    }
};

// Characters come, walk, die and fall as ragdolls without the level's mesh being baked
// again; only a change to the still level geometry bakes it again.
TEST_F(NavMeshAgentTest, OnlyStillLevelGeometryBakesTheMeshAgain) {
    NavMeshSystem& navigation = NavMeshSystem::Of(world);
    Vector3 onMesh{0.f};
    // After this first query the count stands at 1, and the later counts are measured against
    // that.
    ASSERT_TRUE(navigation.SamplePosition({0, 0, 0}, onMesh));
    ASSERT_EQ(navigation.bakeCount(), 1);

    // A soldier: an animated root with hit volumes on its bones.
    GameObject* soldier = GameObject::Create("Soldier");
    // The bone's collider sits below an animator and the walker's head below a character
    // controller. Both are colliders in the scene, yet neither may count as level geometry; the
    // trigger zone must not either.
    soldier->AddComponent<Animator>();
    GameObject* bone = GameObject::Create("Spine");
    bone->transform()->SetParent(soldier->transform());
    bone->transform()->set_position({4, 1, 4});
    bone->AddComponent<BoxCollider>()->set_size({0.5f, 0.8f, 0.3f});
    // A walker and a trigger volume.
    GameObject* walker = GameObject::Create("Walker");
    walker->AddComponent<CharacterController>();
    GameObject* hitBox = GameObject::Create("WalkerHead");
    hitBox->transform()->SetParent(walker->transform());
    hitBox->AddComponent<BoxCollider>();
    AddBlock("Zone", {-4, 1, -4}, {2, 2, 2})->set_isTrigger(true);
    // Runs half a second of frames and then queries the mesh, so that a bake caused by either one
    // shows in the count. The sampled point itself is not looked at.
    const auto bakesAfterFrames = [&] {
        RunFor(0.5);
        EXPECT_TRUE(navigation.SamplePosition({0, 0, 0}, onMesh));
        return navigation.bakeCount();
    };
    EXPECT_EQ(bakesAfterFrames(), 1);

    // The soldier dies: his bone turns into a falling body.
    bone->AddComponent<Rigidbody>();
    soldier->transform()->set_position({1, 0, 0});
    walker->transform()->set_position({-2, 0, 3});
    EXPECT_EQ(bakesAfterFrames(), 1);

    // A plain collider with no animator, controller or body around it is still geometry, so it
    // costs exactly one more bake, even though several frames pass.
    AddBlock("Crate", {6, 0.5f, 6}, {1, 1, 1});
    EXPECT_EQ(bakesAfterFrames(), 2);
}

TEST_F(NavMeshAgentTest, StopsWithinTheStoppingDistanceAndStaysThere) {
    struct Case {
        float stoppingDistance, acceleration;
        bool autoBraking;
    };
    // An acceleration of 0 means top speed at once. The rows without automatic braking are held to
    // the same limit: the agent must end within 0.001 of its stopping distance, neither short of
    // it nor past it.
    const Case cases[] = {{0.f, 8.f, true}, {1.5f, 8.f, true}, {2.f, 0.f, false}, {0.5f, 2.f, false}};
    for (const Case& c : cases) {
        NavMeshAgent* agent = MakeAgent({1, 0.5f, 1});
        agent->stoppingDistance = c.stoppingDistance;
        agent->acceleration = c.acceleration;
        agent->autoBraking = c.autoBraking;
        ASSERT_TRUE(agent->SetDestination({1, 0, 11}));
        // The agent starts at height 0.5 and the target lies at 0. The slanted distance would be
        // about 10.012, so a result of 10 shows that the length is measured across the ground.
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.f);
        RunFor(8.0);
        EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + 1e-3f) << c.stoppingDistance;
        EXPECT_GE(agent->remainingDistance(), c.stoppingDistance - 1e-3f) << c.stoppingDistance;
        EXPECT_EQ(agent->velocity(), Vec3::zero);
        EXPECT_FLOAT_EQ(agent->transform()->position().y, 0.5f);  // walks across the ground, height kept
        const Vector3 arrived = agent->transform()->position();
        RunFor(1.0);
        // Compared exactly, so an agent that creeps or trembles after arriving fails.
        EXPECT_EQ(agent->transform()->position(), arrived);
    }
}

TEST_F(NavMeshAgentTest, AcceleratesToItsTopSpeedAlongTheStraightLine) {
    NavMeshAgent* agent = MakeAgent();
    agent->speed = 4.f;
    agent->acceleration = 8.f;
    agent->SetDestination({0, 0, 50});
    // Two steps of 0.125 seconds at an acceleration of 8 give a speed of 2. Another second would
    // add 8 more, but the top speed holds it at 4.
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
    // Half a second at 90 degrees per second is 45 degrees. The next second would allow 90 more,
    // but the turn ends after the 45 that are left, facing right.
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
    // Stopping is only a pause: the path was kept, so the agent walks on without a new
    // destination. Warp, in contrast, drops the path.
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
    // Both calls must refuse the point and leave the destination as it was. The quarter second
    // that follows shows the agent still on its way along z, with x at exactly 0.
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

TEST_F(NavMeshAgentTest, WalksAroundAWallToATargetBehindItWithoutEnteringIt) {
    AddBlock("Wall", {0, 1, 5}, {6, 2, 1});
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    // The wall covers x from -3 to 3 and z from 4.5 to 5.5. Even the tightest way past its corners
    // is 5.41 + 1 + 5.41 = 11.82 long, against 10 straight through.
    EXPECT_GT(agent->remainingDistance(), 11.f) << "round the wall, not through it";
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Step();
        const Vector3 at = agent->transform()->position();
        // Checked after every frame, because the end position alone would not show that the agent
        // had cut through the wall.
        ASSERT_FALSE(std::abs(at.x) < 3.f && std::abs(at.z - 5.f) < 0.5f) << "inside the wall at " << at.x << ", " << at.z;
    }
    EXPECT_LE(agent->remainingDistance(), 1e-3f);
    EXPECT_NEAR(Vec3::Distance(agent->transform()->position(), {0, 0, 10}), 0.f, 1e-3f);
}

TEST_F(NavMeshAgentTest, TargetsOffTheMeshGiveTheNearestReachablePointOrNoPath) {
    AddBlock("Crate", {20, 1, 0}, {4, 2, 4});  // its top is out of a walker's reach
    struct Case {
        const char* name;
        Vector3 target;
        bool found;
        float nearestX;  // where across the ground the destination lies, give or take a cell
    };
    // The ground ends at x = 60, so the first target lies just off it. A nearestX of 0 in a found
    // row means that only the crate's footprint is ruled out, x from 18 to 22 and z from -2 to 2.
    const Case cases[] = {
        {"just past the ground's edge", {60.2f, 0, 0}, true, 59.5f},
        {"on the crate's top", {20, 2, 0}, true, 0.f},
        {"far from any ground", {90, 0, 0}, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = MakeAgent();
        // Gives the agent a valid path first, so that the refused row has something to keep.
        ASSERT_TRUE(agent->SetDestination({0, 0, -5}));
        ASSERT_EQ(agent->SetDestination(c.target), c.found);
        if (!c.found) {
            EXPECT_EQ(agent->destination(), Vector3(0, 0, -5)) << "the path it had is kept";
            continue;
        }
        const Vector3 end = agent->destination();
        if (c.nearestX != 0.f) EXPECT_NEAR(end.x, c.nearestX, 0.4f);
        else EXPECT_FALSE(std::abs(end.x - 20.f) < 2.f && std::abs(end.z) < 2.f) << "the crate's top is not reached";
        EXPECT_LT(end.y, 0.5f);
        EXPECT_LT(Vec3::Distance(Vector3(end.x, 0, end.z), Vector3(c.target.x, 0, c.target.z)), 3.f);
        agent->gameObject()->SetActive(false);
    }
}

TEST_F(NavMeshAgentTest, BakingTakesInCoverAddedToTheScene) {
    NavMeshAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    EXPECT_EQ(agent->corners().size(), 1u);
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.f);
    AddBlock("Barricade", {0, 1, 5}, {6, 2, 1});
    // No frame runs between adding the block and this call, so the path request itself has to take
    // the new cover into account. A straight path has one corner; more than one means a bend.
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    EXPECT_GT(agent->corners().size(), 1u);
    EXPECT_GT(agent->remainingDistance(), 11.f);
}

}  // namespace
}  // namespace deadeye
