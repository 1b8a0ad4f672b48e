// Virtual cameras and the brain: which camera is live, follow and look-at poses, blends.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Time.h"
#include "platform/kits/vcam/CameraBrain.h"
#include "platform/kits/vcam/VirtualCamera.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Each test owns one brain on a "Main Camera" object and adds virtual cameras around it. A change
// shows only after Step() has run the brain for a frame, so the tests change something, step, and
// then read the real camera's pose.
class VirtualCameraTest : public test::TestWorld {
protected:
    VirtualCameraTest() {
        brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
        // The brain hands out the field of view through this callback, so realFieldOfView holds
        // the last value it gave, and stays 0 until it gives one.
        brain->setFieldOfView = [this](float fov) { realFieldOfView = fov; };
    }
    // The camera counts as enabled from its creation, so the order of calls to this helper is also
    // the order of enabling that decides between equal priorities.
    VirtualCamera* MakeCamera(const char* name, int priority, const Vector3& at, float fov = 60.f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        auto* camera = go->AddComponent<VirtualCamera>();
        camera->priority = priority;
        camera->fieldOfView = fov;
        return camera;
    }
    Vector3 RealPosition() const { return brain->transform()->position(); }

    CameraBrain* brain;
    float realFieldOfView = 0.f;
};

TEST_F(VirtualCameraTest, BrainTakesThePoseOfTheHighestPriorityEnabledCamera) {
    VirtualCamera* low = MakeCamera("Low", 5, {1, 0, 0}, 40.f);
    VirtualCamera* high = MakeCamera("High", 20, {2, 0, 0}, 25.f);
    MakeCamera("Mid", 10, {3, 0, 0});
    Step();
    EXPECT_EQ(brain->liveCamera(), high);
    EXPECT_EQ(RealPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(realFieldOfView, 25.f);

    // Only the component goes off here. The next in line is "Mid" with priority 10 at x = 3, ahead
    // of "Low" with 5.
    high->set_enabled(false);
    Step();
    EXPECT_EQ(RealPosition(), Vector3(3, 0, 0));
    high->set_enabled(true);
    // The component is on again but its object is not, which must rule the camera out just the
    // same.
    high->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(RealPosition(), Vector3(3, 0, 0));
    // A priority changed on a camera that is already enabled has to count at the next step,
    // without toggling the camera.
    low->priority = 99;
    Step();
    EXPECT_EQ(RealPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(realFieldOfView, 40.f);
}

TEST_F(VirtualCameraTest, LatestEnabledWinsAmongEqualPriorities) {
    VirtualCamera* first = MakeCamera("First", 10, {1, 0, 0});
    MakeCamera("Second", 10, {2, 0, 0});
    Step();
    EXPECT_EQ(RealPosition(), Vector3(2, 0, 0));
    // Off and on again makes this camera the latest enabled, so it overtakes "Second" although it
    // was created earlier.
    first->set_enabled(false);
    first->set_enabled(true);
    Step();
    EXPECT_EQ(RealPosition(), Vector3(1, 0, 0));
}

TEST_F(VirtualCameraTest, FollowsWithAnOffsetAndLooksAtItsTarget) {
    VirtualCamera* camera = MakeCamera("Bullet cam", 10, {0, 0, 0});
    Transform* bullet = GameObject::Create("Bullet")->transform();
    Transform* enemy = GameObject::Create("Enemy")->transform();
    enemy->set_position({10, 0, 20});
    camera->follow = Ref<Transform>(bullet);
    camera->followOffset = {0, 1, -2};
    camera->lookAt = Ref<Transform>(enemy);
    // The brain keeps following while game time is frozen.
    Time::timeScale = 0.f;
    // The offset is added to the bullet's place: with the bullet at z = 5 the camera stands at (0,
    // 1, 3). The bullet is never turned, so this says nothing about an offset under rotation.
    for (float z : {0.f, 5.f, 10.f}) {
        bullet->set_position({0, 0, z});
        Step();
        EXPECT_EQ(RealPosition(), Vector3(0, 1, z - 2));
        const Vector3 toEnemy = Vec3::Normalized(enemy->position() - RealPosition());
        // The direction comes back out of a rotation, so it is compared within a tolerance, while
        // the position is compared exactly.
        EXPECT_LT(Vec3::Distance(brain->transform()->forward(), toEnemy), 1e-4f);
    }
    // Looking at a target with nothing to follow keeps the camera's own place.
    camera->follow.reset();
    // From (-5, 0, 0) to the enemy at (10, 0, 20) the direction is (15, 0, 20), which is
    // normalized below.
    camera->transform()->set_position({-5, 0, 0});
    Step();
    EXPECT_EQ(RealPosition(), Vector3(-5, 0, 0));
    EXPECT_LT(Vec3::Distance(brain->transform()->forward(), Vec3::Normalized(Vector3(15, 0, 20))), 1e-4f);
}

TEST_F(VirtualCameraTest, BlendsToANewCameraOverItsBlendTimeInRealTime) {
    brain->blendTime = 1.f;
    MakeCamera("Wide", 10, {0, 0, 0}, 60.f);
    Step(0.125);
    EXPECT_EQ(RealPosition(), Vector3(0, 0, 0));  // the first camera is a cut
    MakeCamera("Close", 20, {8, 0, 0}, 20.f);
    Time::timeScale = 0.f;
    // Four steps of 0.125 s make 0.5 s of the 1 s blend, counting the step in which the brain
    // first sees the new camera. Half of 0 to 8 is x = 4, and half of 60 to 20 is a field of view
    // of 40. With the time scale at 0, a blend run on game time would not have moved at all.
    Step(0.125, 4);  // half way: a smooth step is at one half
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(RealPosition().x, 4.f, 1e-4f);
    EXPECT_NEAR(realFieldOfView, 40.f, 1e-4f);
    Step(0.125, 4);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(RealPosition(), Vector3(8, 0, 0));
    EXPECT_EQ(realFieldOfView, 20.f);
}

TEST_F(VirtualCameraTest, DrivesAnotherTransformAndLeavesItAloneWithoutCameras) {
    Transform* rig = GameObject::Create("Rig")->transform();
    brain->driven = Ref<Transform>(rig);
    VirtualCamera* camera = MakeCamera("Only", 10, {4, 0, 0});
    Step();
    EXPECT_EQ(rig->position(), Vector3(4, 0, 0));
    // With another transform driven, the brain's own object must stay where it was created.
    EXPECT_EQ(RealPosition(), Vector3(0, 0, 0));
    Object::Destroy(camera->gameObject());
    Step();
    // The rig is moved only after the step that removes the camera, so the next step shows whether
    // a brain without cameras still writes to it.
    rig->set_position({1, 1, 1});
    Step();
    EXPECT_EQ(brain->liveCamera(), nullptr);
    EXPECT_EQ(rig->position(), Vector3(1, 1, 1));
}

// The brain says it is at rest only when its next LateUpdate would give the same pose again.
TEST_F(VirtualCameraTest, RestsOnlyWhileItsNextPoseIsTheOneItLastGave) {
    // Each change starts from a brain at rest on one live camera, and atRest is the answer
    // expected right after it, before any further step unless the change itself takes one.
    struct Case {
        const char* what;
        std::function<void(VirtualCamera&)> change;
        bool atRest;
    };
    const Case cases[] = {
        {"nothing changed", [](VirtualCamera&) {}, true},
        {"the live camera moved", [](VirtualCamera& c) { c.transform()->set_position({5, 0, 0}); }, false},
        {"the live camera turned", [](VirtualCamera& c) { c.transform()->set_rotation(Quat::Euler(0, 30, 0)); }, false},
        {"its field of view changed", [](VirtualCamera& c) { c.fieldOfView = 30.f; }, false},
        {"the real camera moved by someone else", [this](VirtualCamera&) { brain->transform()->set_position({9, 9, 9}); },
         false},
        {"a camera of higher priority enabled", [this](VirtualCamera&) { MakeCamera("Higher", 50, {2, 0, 0}); }, false},
        {"a blend under way",
         [this](VirtualCamera&) {
             // The blend time is set before the new camera appears, so the 0.1 s step leaves the
             // blend a tenth of the way through.
             brain->blendTime = 1.f;
             MakeCamera("Higher", 50, {2, 0, 0});
             Step(0.1);
         },
         false},
        {"the live camera gone", [this](VirtualCamera& c) {
             // The camera goes at the end of this step, after the brain has used it, so the brain
             // still has to let go of it and is not at rest yet.
             Object::Destroy(c.gameObject());
             Step();
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualCamera* live = MakeCamera("Live", 10, {1, 0, 0}, 45.f);
        Step();
        EXPECT_TRUE(brain->AtRest()) << "settled on the live camera";
        c.change(*live);
        EXPECT_EQ(brain->AtRest(), c.atRest);
        // A claim of rest is checked by running one more frame, which must give the same position
        // and field of view.
        if (c.atRest) {
            const Vector3 before = RealPosition();
            const float fieldOfView = realFieldOfView;
            Step();
            EXPECT_EQ(RealPosition(), before);
            EXPECT_EQ(realFieldOfView, fieldOfView);
        }
        // The brain outlives every pass of the loop, so a blend time left at 1 would carry over
        // into the cases that follow. Its own object is spared below for the same reason.
        brain->blendTime = 0.f;
        for (GameObject* root : world.RootObjects())
            if (root != brain->gameObject()) Object::Destroy(root);
        Step(1.0 / 60, 2);  // the cameras go at the end of the first frame, the brain lets go in the next
        EXPECT_TRUE(brain->AtRest()) << "no camera left";
    }
}

}  // namespace
}  // namespace deadeye
