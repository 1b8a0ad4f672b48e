// The walk animation follows the path mover: its speed while moving, 0 while standing.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMoveAnimator.h"
#include "platform/kits/spline/PathMover.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Puts a mover, an animator and the component that links them on one walker, and reads the
// animator's "Speed" after each change to the mover. A change shows only once a frame has run, so
// each one is followed by Step() or RunFor() before the check.
class PathMoveAnimatorTest : public TestWorld {
protected:
    void SetUp() override {
        auto* path = GameObject::Create("Path")->AddComponent<PathContainer>();
        // A straight path 4 long, which takes 2 s at speed 2.
        path->points = {Vector3(0.f), Vector3(0.f, 0.f, 4.f)};
        GameObject* walker = GameObject::Create("Walker");
        mover = walker->AddComponent<PathMover>();
        mover->pathContainer = path;
        mover->speed = 2.f;
        animator = walker->AddComponent<Animator>();
        walk = walker->AddComponent<PathMoveAnimator>();
        Step();
    }

    PathMover* mover = nullptr;
    Animator* animator = nullptr;
    PathMoveAnimator* walk = nullptr;
};

TEST_F(PathMoveAnimatorTest, SpeedParameterFollowsTheMover) {
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f) << "standing before the move starts";
    mover->StartMove();
    Step();
    EXPECT_EQ(animator->GetFloat("Speed"), 2.f);
    mover->Pause();
    Step();
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f) << "paused";
    mover->Resume();
    // Longer than the whole path takes, so the mover arrives and stops by itself.
    RunFor(3.0);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f) << "the path is done";
}

TEST_F(PathMoveAnimatorTest, DisabledItLeavesTheAnimatorAsItWas) {
    mover->StartMove();
    Step();
    // Disabled before the mover stops, so the next frame does not write 0 over the 2 set while it
    // moved.
    walk->set_enabled(false);
    mover->Stop();
    Step();
    EXPECT_EQ(animator->GetFloat("Speed"), 2.f);
}

}  // namespace
}  // namespace deadeye::test
