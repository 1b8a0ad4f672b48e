// The view: swipe to yaw and pitch, the full-turn restart, the limits, the recoil kick, the
// auto-aim snap, the tutorial and completed-mission locks.
#include <gtest/gtest.h>

#include <functional>

#include "weapon/WeaponRig.h"

namespace deadeye {
namespace {

// Drives the first-person view through swipes, direct Aim calls, recoil and the scope slider, then
// reads its angles and facing. Build starts a mission and creates the weapon rig, so each test
// that needs the view calls it first. Angles are collected in rotationXtemp and rotationYtemp, and
// an Update carries them into rotationX, rotationY and the transform, which is why a Step stands
// between an input and its check.
class FPSControllerTest : public test::WeaponRig {
protected:
    void Build(int mission = kMission) {
        StartMission(mission);
        BuildRig();
        // A fixed sensitivity of 1 makes one axis unit worth 15 degrees in these tests.
        rifle->MouseSensitive = 1.f;
    }
    Vector3 Facing() const { return view->FPSmain->transform()->forward(); }
};

TEST_F(FPSControllerTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // -370 lies below -360 and gains a turn to become -10. Exactly -360 is not wrapped. 400 loses
    // a turn to become 40 and is then cut to the maximum of 30.
    const Case cases[] = {
        {-370.f, -360.f, 360.f, -10.f}, {370.f, -360.f, 360.f, 10.f}, {-360.f, -360.f, 360.f, -360.f},
        {80.f, -60.f, 60.f, 60.f},      {-75.f, -60.f, 60.f, -60.f}, {30.f, -60.f, 60.f, 30.f},
        {400.f, -30.f, 30.f, 30.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(FPSControllerTest, SwipeTurnsTheViewBySensitivityDegreesPerAxisUnit) {
    Build();
    script->Swipe(2.f, 1.f);
    // Two frames let the swipe pass through the input and reach the view: 2 units give 30 degrees
    // of yaw, 1 unit gives 15 of pitch.
    Step();
    Step();
    EXPECT_FLOAT_EQ(view->rotationX, 30.f);
    EXPECT_FLOAT_EQ(view->rotationY, 15.f);
    EXPECT_FLOAT_EQ(view->rotationXtemp, view->rotationX);
    // Yaw to the right and a positive pitch lifts the view.
    EXPECT_GT(Facing().x, 0.f);
    EXPECT_GT(Facing().y, 0.f);
    // A swipe is applied once: further frames without input leave the view where it is.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(view->rotationX, 30.f);
}

TEST_F(FPSControllerTest, APausedGameDoesNotKeepTurningByTheLastSwipe) {
    Build();
    script->Swipe(1.f, 0.f, 2);
    Step();
    Time::timeScale = 0.f;  // the input stops aiming
    RunFor(1.0);
    const float held = view->rotationX;
    // At most one unit of the swipe, 15 degrees, may have reached the view before the pause.
    EXPECT_LE(held, 15.f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(view->rotationX, held);
}

TEST_F(FPSControllerTest, AFullTurnRestartsTheYawAtZero) {
    Build();
    // Written to the accumulator, since the next Aim adds to it and not to the displayed yaw.
    view->rotationXtemp = 345.f;
    view->Aim({1.f, 0.f});  // +15 degrees: exactly 360
    Step();
    EXPECT_FLOAT_EQ(view->rotationX, 0.f);
    EXPECT_FLOAT_EQ(view->rotationXtemp, 0.f);
    view->rotationXtemp = -350.f;
    view->Aim({-1.f, 0.f});  // -365: restarts, the overshoot is dropped
    Step();
    EXPECT_FLOAT_EQ(view->rotationX, 0.f);
}

TEST_F(FPSControllerTest, PitchStaysAtTheMissionLimitWhileTheSwipeContinues) {
    Build();
    view->minimumY = -20.f;
    view->maximumY = 25.f;
    // Five pushes of 15 degrees would add up to 75, far beyond the limit of 25.
    for (int i = 0; i < 5; ++i) {
        view->Aim({0.f, 1.f});
        Step();
    }
    EXPECT_FLOAT_EQ(view->rotationY, 25.f);
    // From the clamped 25, one push down gives 10. Had the accumulator gone on to 75, the view
    // would still be stuck at 25.
    view->Aim({0.f, -1.f});
    Step();
    EXPECT_FLOAT_EQ(view->rotationY, 10.f) << "the accumulator holds the clamped pitch, so the way back is immediate";
}

TEST_F(FPSControllerTest, RecoilLiftsAtOnceAndDecaysByATwentiethPerFrame) {
    Build();
    view->Stun(10.f);
    EXPECT_FLOAT_EQ(view->stunY, 10.f);
    Step();
    // Each frame keeps 95 percent: 10 becomes 9.5, and 9.5 becomes 9.025.
    EXPECT_FLOAT_EQ(view->stunY, 9.5f);
    EXPECT_GT(Facing().y, 0.f);
    Step();
    EXPECT_FLOAT_EQ(view->stunY, 9.025f);
    UseMode(3);
    // The new kick replaces the remaining 9.025 instead of adding to it, so the value afterwards
    // is exactly half of 10.
    view->Stun(10.f);
    EXPECT_FLOAT_EQ(view->stunY, 5.f) << "mode 3 halves the kick";
}

TEST_F(FPSControllerTest, RaisingTheScopeSnapsOntoTheAutoAimTargetOnce) {
    Build();
    GameObject* target = GameObject::Create("Target");
    target->transform()->set_position({10.f, 0.f, 10.f});
    view->TargetToAutoAim = Ref<GameObject>(target);
    // Turns the view away first, so the zero angles after the snap are a change and not the
    // starting state.
    view->Aim({1.f, 0.5f});
    Step();
    ASSERT_NE(view->rotationX, 0.f);

    slider->set_value(20.f);
    Step();
    // The flag is a request that the snap uses up, which is why raising the scope turns the view
    // just once.
    EXPECT_FALSE(FPSInputController::isScopeEnable);
    EXPECT_FLOAT_EQ(view->rotationX, 0.f);
    EXPECT_FLOAT_EQ(view->rotationYtemp, 0.f);
    const Vector3 towards = glm::normalize(Vector3{10.f, 0.f, 10.f});
    // A cosine of 0.999 allows an error of about 2.5 degrees.
    EXPECT_GT(glm::dot(Facing(), towards), 0.999f);

    // Moving the slider while the overlay is up does not snap again.
    Step();  // the scoped sensitivity reaches the view a frame after the rifle computes it
    view->Aim({1.f, 0.f});
    Step();
    slider->set_value(35.f);
    Step();
    EXPECT_FALSE(FPSInputController::isScopeEnable);
    // The view has been turned off the target by hand, and moving the slider again must leave it
    // there.
    EXPECT_LT(glm::dot(Facing(), towards), 0.999f);
}

TEST_F(FPSControllerTest, NoSwipeTurnsTheViewInTheTutorialMission) {
    Build(0);
    // Compared as a rotation and not through the yaw fields, so a turn from any source would show.
    const Quaternion before = view->FPSmain->transform()->localRotation();
    script->Swipe(3.f, 1.f, 3);
    RunFor(0.2);
    EXPECT_TRUE(input->canNotAim);
    EXPECT_EQ(view->FPSmain->transform()->localRotation(), before);
}

TEST_F(FPSControllerTest, ACompletedMissionStopsFollowingSwipes) {
    Build();
    game->isCompleted = true;
    script->Swipe(3.f, 1.f, 3);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(view->rotationX, 0.f);
    // The stored direction is cleared as well, so no leftover swipe is waiting to be applied.
    EXPECT_EQ(view->mouseDirection, Vector2(0.f));
}

TEST_F(FPSControllerTest, TheFirstControllerRegistersItself) {
    Build();
    EXPECT_EQ(FPSController::instance.get(), view);
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<FPSController>();
    // The second component must not take over the shared instance while the first is alive.
    EXPECT_EQ(FPSController::instance.get(), view);
}

TEST_F(FPSControllerTest, HideGunSwitchesTheRifleCamera) {
    Build();
    auto* gunCamera = GameObject::Create("GunCamera")->AddComponent<Camera>();
    view->GunView = Ref<Camera>(gunCamera);
    view->HideGun(false);
    EXPECT_FALSE(gunCamera->enabled());
    view->HideGun(true);
    EXPECT_TRUE(gunCamera->enabled());
}

// The view says it is at rest only when its next Update would turn nothing, and the rifle
// input only when, without input, its Update would leave everything as it is.
TEST_F(FPSControllerTest, TheViewAndTheRifleInputRestOnlyWhenTheirNextUpdateChangesNothing) {
    Build();
    GameObject* target = GameObject::Create("Target");
    // Each case names one change to a settled rig and tells whether the view and the input should
    // still report rest after it.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool viewAtRest, inputAtRest;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, true, true},
        {"a swipe handed to the view", [&] { view->Aim({1.f, 0.f}); }, false, false},
        {"a recoil kick", [&] { view->Stun(4.f); }, false, true},
        {"the view turned by someone else",
         [&] { view->FPSmain->transform()->set_localRotation(Quat::Euler(0.f, 40.f, 0.f)); }, false, true},
        {"a pitch beyond its limit", [&] { view->rotationY = view->rotationYtemp = 80.f; }, false, true},
        {"an auto-aim snap due",
         [&] {
             // The snap needs both the request flag and a target, so the case sets the two
             // together.
             FPSInputController::isScopeEnable = true;
             view->TargetToAutoAim = Ref<GameObject>(target);
         },
         false, true},
        {"a round icon out of step with the magazine", [&] { icons.back()->SetActive(false); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rig has to be at rest before each change, otherwise a remainder of the previous case
        // could be taken for the effect of this one.
        Step(1.0 / 60, 2);
        ASSERT_TRUE(view->AtRest() && input->AtRest()) << "settled";
        c.change();
        EXPECT_EQ(view->AtRest(), c.viewAtRest);
        EXPECT_EQ(input->AtRest(), c.inputAtRest);
        // A claim of rest is put to the test by running a frame and comparing the facing exactly.
        // Cases without rest have nothing to prove here.
        if (c.viewAtRest) {
            const Quaternion facing = view->FPSmain->transform()->localRotation();
            Step();
            EXPECT_EQ(view->FPSmain->transform()->localRotation(), facing);
        }
        // Undone by hand, because the rig is shared by the cases. The flag is static, so it would
        // otherwise stay set for the next one.
        FPSInputController::isScopeEnable = false;
        view->TargetToAutoAim.reset();
        view->stunY = 0.f;
        view->rotationX = view->rotationXtemp = view->rotationY = view->rotationYtemp = 0.f;
    }
}

}  // namespace
}  // namespace deadeye
