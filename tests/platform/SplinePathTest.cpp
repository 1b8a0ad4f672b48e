// Path containers (measuring and sampling) and path movers (speed, ends, pauses, events).
#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/kits/spline/MoveAnimator.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// An eighth of a second has an exact binary value, so frame times add up without rounding: 8
// frames are exactly 1 s, and a mover at speed 2 covers 0.25 units per frame.
constexpr double kFrame = 0.125;

// Builds paths and movers as game objects in the test world. Tests then advance time with Step and
// compare positions with distances worked out as speed times elapsed time.
class SplinePathTest : public test::TestWorld {
protected:
    // A path through the given points, as child waypoints of a path object.
    PathContainer* MakePath(const std::vector<Vector3>& points, PathCurve curve = PathCurve::Linear, bool closed = false) {
        GameObject* root = GameObject::Create("Path");
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* waypoint = GameObject::Create("Waypoint" + std::to_string(i), root->transform());
            // The points are set as world positions while the root is still where it was created.
            // Moving the root afterwards carries the waypoints along.
            waypoint->transform()->set_position(points[i]);
        }
        auto* path = root->AddComponent<PathContainer>();
        path->curve = curve;
        path->closed = closed;
        return path;
    }
    // The mover gets no position of its own, so it stands at the origin until a path places it;
    // the walk to a distant path start is measured from there. A null path is accepted, for the
    // case of a mover without one.
    PathMover* MakeMover(PathContainer* path, float speed) {
        auto* mover = GameObject::Create("Mover")->AddComponent<PathMover>();
        mover->pathContainer = Ref<PathContainer>(path);
        mover->speed = speed;
        return mover;
    }
    // Compares by straight-line distance, so the tolerance bounds the error of the whole vector
    // rather than of each component.
    static void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
        EXPECT_LT(Vec3::Distance(actual, expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
    }
};

// An L-shaped path: 4 units along +z, then 3 along +x.
const std::vector<Vector3> kCorner{{0, 0, 0}, {0, 0, 4}, {3, 0, 4}};

TEST_F(SplinePathTest, LinearPathIsMeasuredAndSampledAlongItsLegs) {
    PathContainer* path = MakePath(kCorner);
    EXPECT_EQ(path->waypointCount(), 3);
    EXPECT_FLOAT_EQ(path->length(), 7.f);
    EXPECT_FLOAT_EQ(path->DistanceAtWaypoint(1), 4.f);
    EXPECT_FLOAT_EQ(path->DistanceAtWaypoint(2), 7.f);
    ExpectNear(path->SampleAtDistance(2.f).position, {0, 0, 2});
    ExpectNear(path->SampleAtDistance(2.f).tangent, {0, 0, 1});
    // 5.5 units use up the 4-unit leg and leave 1.5 along +x.
    ExpectNear(path->SampleAtDistance(5.5f).position, {1.5f, 0, 4});
    ExpectNear(path->SampleAtDistance(5.5f).tangent, {1, 0, 0});
    // Distances outside the path clamp to its ends: -3 gives the first waypoint and 99 the last.
    ExpectNear(path->SampleAtDistance(-3.f).position, {0, 0, 0});
    ExpectNear(path->SampleAtDistance(99.f).position, {3, 0, 4});

    // The flag is changed after the path has been measured, so the length must follow it. The
    // closing leg from (3, 0, 4) to the origin is 5 long, making 7 + 5 = 12; distance 9.5 lies 2.5
    // into that leg, at its midpoint (1.5, 0, 2).
    path->closed = true;
    EXPECT_FLOAT_EQ(path->length(), 12.f);
    ExpectNear(path->SampleAtDistance(9.5f).position, {1.5f, 0, 2});
}

TEST_F(SplinePathTest, WaypointsComeFromTransformsPointsOrChildren) {
    PathContainer* path = MakePath({{0, 0, 0}, {0, 0, 10}});
    path->transform()->set_position({100, 0, 0});  // children move with it
    EXPECT_FLOAT_EQ(path->SampleAtDistance(0.f).position.x, 100.f);

    path->points = {{0, 0, 0}, {0, 0, 2}, {0, 0, 5}};  // local points win over children
    EXPECT_EQ(path->waypointCount(), 3);
    // Points are relative to the path object, which still stands at x = 100, so the last one is
    // found at (100, 0, 5).
    ExpectNear(path->SampleAtDistance(5.f).position, {100, 0, 5});

    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    b->set_position({0, 6, 0});
    path->waypoints = {Ref<Transform>(a), Ref<Transform>(b)};  // listed transforms win over both
    EXPECT_FLOAT_EQ(path->length(), 6.f);
    b->set_position({0, 8, 0});  // a moved waypoint is picked up at once
    EXPECT_FLOAT_EQ(path->length(), 8.f);
}

TEST_F(SplinePathTest, SmoothPathPassesThroughEveryWaypoint) {
    PathContainer* path = MakePath({{0, 0, 0}, {4, 0, 4}, {8, 0, 0}, {12, 0, 4}}, PathCurve::CatmullRom);
    const std::vector<Vector3> positions = path->WaypointPositions();
    // Checks that the two lookups agree: the distance given for a waypoint must sample back to
    // that waypoint's position.
    for (int i = 0; i < path->waypointCount(); ++i)
        ExpectNear(path->SampleAtDistance(path->DistanceAtWaypoint(i)).position, positions[static_cast<std::size_t>(i)]);
    // The curve bulges past the straight legs between waypoints, so it is longer than they are.
    const float straight = 3.f * std::sqrt(32.f);
    EXPECT_GT(path->length(), straight);
    // The upper bound catches a curve that overshoots wildly. Three legs of about 5.66 give 16.97
    // straight, so the curve must stay under about 22.06.
    EXPECT_LT(path->length(), straight * 1.3f);
    // Along the middle leg the curve leaves the straight line between its waypoints.
    const Vector3 a = positions[1], b = positions[2];
    const Vector3 chord = Vec3::Normalized(b - a);
    float farthest = 0.f;
    for (float d = path->DistanceAtWaypoint(1); d < path->DistanceAtWaypoint(2); d += 0.1f) {
        const Vector3 offset = path->SampleAtDistance(d).position - a;
        // Taking away the part of the offset that runs along the unit chord leaves the
        // perpendicular part, whose length is the distance from the straight line.
        farthest = std::max(farthest, Vec3::Magnitude(offset - chord * Vec3::Dot(offset, chord)));
    }
    EXPECT_GT(farthest, 0.2f);
}

TEST_F(SplinePathTest, MoverWalksAtItsSpeedAndCompletesOnce) {
    PathContainer* path = MakePath(kCorner);
    PathMover* mover = MakeMover(path, 2.f);
    int completed = 0;
    std::vector<int> reached;
    mover->pathCompleted.AddListener([&] { ++completed; });
    mover->waypointReached.AddListener([&](int i) { reached.push_back(i); });
    // The listeners are added before the start because the expected list begins with waypoint 0,
    // the start itself.
    mover->StartMove();
    ExpectNear(mover->transform()->position(), {0, 0, 0});
    Step(kFrame, 8);  // 1 s: 2 units
    ExpectNear(mover->transform()->position(), {0, 0, 2});
    ExpectNear(mover->transform()->forward(), {0, 0, 1});
    Step(kFrame, 12);  // 2.5 s: 5 units, round the corner
    ExpectNear(mover->transform()->position(), {1, 0, 4});
    ExpectNear(mover->transform()->forward(), {1, 0, 0});
    // Forty frames would cover 10 units, but the path has 7. The mover reaches the end after 28
    // frames, and the 12 left over must neither carry it further nor complete the path again.
    Step(kFrame, 20);
    ExpectNear(mover->transform()->position(), {3, 0, 4});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(mover->isMoving());
}

TEST_F(SplinePathTest, MoverPausedIndefinitelyStandsStillUntilResumed) {
    PathMover* mover = MakeMover(MakePath(kCorner), 2.f);
    mover->StartMove();
    Step(kFrame, 4);
    mover->Pause();
    const Vector3 stoppedAt = mover->transform()->position();
    Step(kFrame, 80);
    // Exact equality, not a tolerance: 10 s of pause may not cause even a tiny drift.
    EXPECT_EQ(mover->transform()->position(), stoppedAt);
    EXPECT_TRUE(mover->isPaused());
    mover->Resume();
    Step(kFrame, 4);
    // One unit before the pause and one after it; the paused time is not made up.
    ExpectNear(mover->transform()->position(), {0, 0, 2});
}

TEST_F(SplinePathTest, TimedPauseRunsOutInGameTime) {
    PathMover* mover = MakeMover(MakePath(kCorner), 2.f);
    mover->StartMove();
    mover->Pause(0.5f);
    Time::timeScale = 0.f;
    Step(kFrame, 16);  // frozen time does not count down the pause
    EXPECT_TRUE(mover->isPaused());
    Time::timeScale = 1.f;
    // Four frames of 0.125 s use up the 0.5 s pause exactly. The frame that ends it does not move
    // the mover as well, so the position is still the start.
    Step(kFrame, 4);
    EXPECT_FALSE(mover->isPaused());
    ExpectNear(mover->transform()->position(), {0, 0, 0});
    Step(kFrame, 4);
    ExpectNear(mover->transform()->position(), {0, 0, 1});
}

TEST_F(SplinePathTest, DisabledMoverStandsStillAndCarriesOnWhenEnabled) {
    PathMover* mover = MakeMover(MakePath(kCorner), 2.f);
    mover->StartMove();
    Step(kFrame, 4);
    // Had the mover gone on while disabled, these 8 frames would have added 2 units.
    mover->set_enabled(false);
    Step(kFrame, 8);
    ExpectNear(mover->transform()->position(), {0, 0, 1});
    // Enabling is enough to continue from z = 1; StartMove is not called again.
    mover->set_enabled(true);
    Step(kFrame, 4);
    ExpectNear(mover->transform()->position(), {0, 0, 2});
}

TEST_F(SplinePathTest, StopChangeSpeedAndANewPath) {
    PathMover* mover = MakeMover(MakePath(kCorner), 2.f);
    mover->StartMove();
    Step(kFrame, 4);
    // The new speed applies from the current place: 1 unit at speed 2, then 0.5 s at speed 4, ends
    // at z = 3.
    mover->ChangeSpeed(4.f);
    Step(kFrame, 4);
    ExpectNear(mover->transform()->position(), {0, 0, 3});
    mover->Stop();
    Step(kFrame, 8);
    ExpectNear(mover->transform()->position(), {0, 0, 3});
    EXPECT_FALSE(mover->isMoving());

    // A new path starts at once from its beginning.
    mover->SetPathContainer(MakePath({{10, 0, 0}, {10, 0, 10}}));
    EXPECT_TRUE(mover->isMoving());
    ExpectNear(mover->transform()->position(), {10, 0, 0});
    Step(kFrame, 4);
    // The changed speed carries over to the new path: 0.5 s at 4 units per second is 2 units.
    ExpectNear(mover->transform()->position(), {10, 0, 2});
}

TEST_F(SplinePathTest, MoveToPathWalksToTheStartFirst) {
    PathMover* mover = MakeMover(MakePath({{0, 0, 4}, {0, 0, 8}}), 2.f);
    // Must be set before StartMove, which would otherwise put the mover on the path's first
    // waypoint instead of leaving it at the origin.
    mover->moveToPath = true;
    std::vector<int> reached;
    mover->waypointReached.AddListener([&](int i) { reached.push_back(i); });
    mover->StartMove();
    ExpectNear(mover->transform()->position(), {0, 0, 0});
    Step(kFrame, 8);
    ExpectNear(mover->transform()->position(), {0, 0, 2});
    // The approach is not part of the path, so waypoint 0 is reported only once the mover gets
    // there.
    EXPECT_TRUE(reached.empty());
    Step(kFrame, 16);  // 3 s in all: 4 units to the start, then 2 along the path
    ExpectNear(mover->transform()->position(), {0, 0, 6});
    EXPECT_EQ(reached, std::vector<int>{0});
}

TEST_F(SplinePathTest, LoopAndPingPongNeverComplete) {
    struct Case {
        PathLoop loop;
        Vector3 after5s;  // 10 units along a 4-unit path
        // Both cases end at z = 2 but report differently. Loop jumps from the end to the start and
        // reports both, twice in 10 units. PingPong turns round at each end and reports that
        // waypoint once: 4 out, 4 back, 2 out.
        std::vector<int> reached;
    };
    const Case cases[] = {
        {PathLoop::Loop, {0, 0, 2}, {0, 1, 0, 1, 0}},
        {PathLoop::PingPong, {0, 0, 2}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        PathMover* mover = MakeMover(MakePath({{0, 0, 0}, {0, 0, 4}}), 2.f);
        mover->loopType = c.loop;
        int completed = 0;
        std::vector<int> reached;
        mover->pathCompleted.AddListener([&] { ++completed; });
        mover->waypointReached.AddListener([&](int i) { reached.push_back(i); });
        mover->StartMove();
        Step(kFrame, 40);
        ExpectNear(mover->transform()->position(), c.after5s);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(reached, c.reached) << static_cast<int>(c.loop);
        EXPECT_TRUE(mover->isMoving());
        // The listeners hold references to this iteration's locals, so they are removed before
        // those go out of scope.
        mover->waypointReached.RemoveAllListeners();
        mover->pathCompleted.RemoveAllListeners();
        Object::Destroy(mover->gameObject());
    }
}

TEST_F(SplinePathTest, PingPongFacesBackOnTheWayBack) {
    PathMover* mover = MakeMover(MakePath({{0, 0, 0}, {0, 0, 4}}), 2.f);
    mover->loopType = PathLoop::PingPong;
    mover->StartMove();
    Step(kFrame, 20);  // 2.5 s: at the end and one unit back
    ExpectNear(mover->transform()->position(), {0, 0, 3});
    // The mover faces the way it travels, which on the way back is opposite to the path's own
    // direction.
    ExpectNear(mover->transform()->forward(), {0, 0, -1});
}

TEST_F(SplinePathTest, PathCompletedListenersCanBeAddedRemovedAndAllRemoved) {
    PathContainer* path = MakePath({{0, 0, 0}, {0, 0, 1}});
    PathMover* mover = MakeMover(path, 4.f);
    int a = 0, b = 0, c = 0;
    auto idA = mover->pathCompleted.AddListener([&] { ++a; });
    mover->pathCompleted.AddListener([&] { ++b; });
    // Each run covers up to 2 units on a 1-unit path, so it completes, and the next StartMove
    // begins again from the start.
    auto run = [&] {
        mover->StartMove();
        Step(kFrame, 4);
    };
    run();
    EXPECT_EQ(a + b, 2);
    mover->pathCompleted.RemoveListener(idA);
    run();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    mover->pathCompleted.RemoveAllListeners();
    mover->pathCompleted.AddListener([&] { ++c; });
    run();
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 1);
}

TEST_F(SplinePathTest, ListenerMayGiveTheMoverItsNextPath) {
    PathContainer* first = MakePath({{0, 0, 0}, {0, 0, 1}});
    PathContainer* second = MakePath({{5, 0, 0}, {5, 0, 4}});
    PathMover* mover = MakeMover(first, 4.f);
    int completions = 0;
    mover->pathCompleted.AddListener([&] {
        // Changes the path from inside the completion event. The count limits this to the first
        // completion; without it the mover would be sent along the second path again and again.
        if (++completions == 1) mover->SetPathContainer(second);
    });
    mover->StartMove();
    Step(kFrame, 2);
    // Two frames at 0.5 units use up the first path exactly, and the mover already stands at the
    // start of the second.
    ExpectNear(mover->transform()->position(), {5, 0, 0});
    Step(kFrame, 2);
    ExpectNear(mover->transform()->position(), {5, 0, 1});
    // Three units remain, which take 6 of these 8 frames.
    Step(kFrame, 8);
    EXPECT_EQ(completions, 2);
}

TEST_F(SplinePathTest, StartsBeforeTheFirstFrameWhenAskedAndIgnoresAMissingPath) {
    PathMover* idle = MakeMover(nullptr, 2.f);
    idle->StartMove();
    EXPECT_FALSE(idle->isMoving());

    GameObject* heli = GameObject::Create("Heli");
    // Inactive before the component is added, so that its path, speed and onStart are set before
    // it can start.
    heli->SetActive(false);
    auto* mover = heli->AddComponent<PathMover>();
    mover->pathContainer = Ref<PathContainer>(MakePath(kCorner));
    mover->speed = 2.f;
    mover->onStart = true;
    Step(kFrame, 4);
    EXPECT_FALSE(mover->isMoving());
    heli->SetActive(true);
    Step(kFrame, 4);
    EXPECT_TRUE(mover->isMoving());
    // The four active frames all count, giving 4 * 0.25 = 1 unit: the move begins before the first
    // frame's update, not after it.
    ExpectNear(heli->transform()->position(), {0, 0, 1.f});
}

TEST_F(SplinePathTest, MoveAnimatorReportsTheMoversSpeedAndTurnsToTheAnimator) {
    PathMover* mover = MakeMover(MakePath(kCorner), 2.f);
    auto* animator = mover->gameObject()->AddComponent<Animator>();
    mover->gameObject()->AddComponent<MoveAnimator>();
    mover->StartMove();
    Step(kFrame, 8);
    EXPECT_NEAR(animator->GetFloat("Speed"), 2.f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat("Direction"), 0.f, 1e-3f);
    // Round the corner: a quarter turn to the right within one frame of 0.125 s.
    float fastestTurn = 0.f;
    // Stepping one frame at a time is needed because the turn shows up in a single frame and the
    // next one overwrites it. The corner is 2 units ahead, 8 frames away, so 10 frames pass it and
    // end on the straight.
    for (int i = 0; i < 10; ++i) {
        Step(kFrame);
        fastestTurn = std::max(fastestTurn, animator->GetFloat("Direction"));
    }
    // Direction is a turn rate in degrees per second, positive to the right: 90 degrees in 0.125 s
    // is 720.
    EXPECT_NEAR(fastestTurn, 90.f / 0.125f, 0.5f);
    EXPECT_NEAR(animator->GetFloat("Direction"), 0.f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 2.f, 1e-3f);
    mover->Pause();
    Step(kFrame);
    // One frame after the pause the reported speed is exactly zero, with no gradual fall.
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
}

}  // namespace
}  // namespace deadeye
