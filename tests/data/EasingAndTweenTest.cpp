// The easing curves and the value tween routine.
#include <gtest/gtest.h>

#include "data/BehaviourExtension.h"
#include "data/CameraExtension.h"
#include "platform/camera/Camera.h"
#include "weapon/CameraCircleFade.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Checks the easing curves as plain functions of a fraction from 0 to 1, then the tween that feeds
// eased values to a callback, and last the camera fades that take an easing type. The tween and
// fade tests move simulated time with Step and RunFor and look at values both before the first
// frame and after the end. TweenTest's host runs the routine, so its active state decides whether
// a tween goes on.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    EXPECT_EQ(Easing::interpolation().size(), 30u);
    for (const auto& [type, ease] : Easing::interpolation()) {
        EXPECT_NEAR(ease(0), 0, 1e-3f) << static_cast<int>(type);
        EXPECT_NEAR(ease(1), 1, 1e-3f) << static_cast<int>(type);
    }
    // Pins the numbering: each curve family takes three consecutive values, and the last is 29 for
    // 30 entries.
    EXPECT_EQ(static_cast<int>(Easing::Type::QuadraticIn), 0);
    EXPECT_EQ(static_cast<int>(Easing::Type::CubicIn), 3);
    EXPECT_EQ(static_cast<int>(Easing::Type::BounceInOut), 29);
}

TEST(EasingTest, KnownValuesOfTheStandardForms) {
    struct Case {
        Easing::Type type;
        float k, expected;
    };
    // For example, CubicInOut at 0.25 is 4 * 0.25^3 = 0.0625. BackIn dips below 0 and ElasticOut
    // passes 1, so results are not confined to that range.
    for (const Case& c : {Case{Easing::Type::Linear, 0.3f, 0.3f}, Case{Easing::Type::QuadraticIn, 0.5f, 0.25f},
                          Case{Easing::Type::QuadraticOut, 0.5f, 0.75f}, Case{Easing::Type::CubicInOut, 0.25f, 0.0625f},
                          Case{Easing::Type::SinusoidalInOut, 0.5f, 0.5f}, Case{Easing::Type::ExponentialIn, 0.5f, 0.03125f},
                          Case{Easing::Type::BackIn, 0.5f, -0.0876975f}, Case{Easing::Type::BounceOut, 0.5f, 0.765625f},
                          Case{Easing::Type::ElasticOut, 0.25f, 1.125f}})
        EXPECT_NEAR(Easing::Get(c.type)(c.k), c.expected, 1e-4f) << static_cast<int>(c.type);
}

class TweenTest : public test::TestWorld {
protected:
    Behaviour* host = GameObject::Create("host")->AddComponent<Behaviour>();
    std::vector<float> values;
    int completed = 0;
};

TEST_F(TweenTest, ActionRunsAtZeroEachFrameAndLastWithExactlyTheEnd) {
    for (Easing::Type easing : {Easing::Type::Linear, Easing::Type::BackInOut, Easing::Type::ElasticOut}) {
        values.clear();
        completed = 0;
        BehaviourExtension::Tween(*host, 2, 7, 0.1f, [&](float v) { values.push_back(v); }, [&] { ++completed; }, easing);
        // The start value arrives inside the Tween call, before any frame.
        EXPECT_EQ(values.size(), 1u);
        EXPECT_FLOAT_EQ(values.front(), 2);
        RunFor(0.5, 0.02);
        ASSERT_GE(values.size(), 3u);
        EXPECT_FLOAT_EQ(values.back(), 7);
        EXPECT_EQ(completed, 1);
        for (float v : values) {
            EXPECT_GE(v, 2.f);  // the interpolation clamps overshooting curves
            EXPECT_LE(v, 7.f);
        }
    }
}

TEST_F(TweenTest, HeldByTimeScaleZeroAndStoppedWithItsObject) {
    BehaviourExtension::Tween(*host, 0, 1, 1, [&](float v) { values.push_back(v); }, [&] { ++completed; });
    Time::timeScale = 0;
    // Frames still pass here, but scaled time stands still, so the value stays at the start.
    RunFor(2);
    EXPECT_FLOAT_EQ(values.back(), 0);
    EXPECT_EQ(completed, 0);
    Time::timeScale = 1;
    RunFor(0.5);
    // About half of the one-second tween has run; deactivating the object ends it without the
    // final value or the completion call.
    host->gameObject()->SetActive(false);
    RunFor(1);
    EXPECT_LT(values.back(), 1);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, NoActionEndsAtOnceAndZeroDurationGivesTheEnd) {
    EXPECT_FALSE(BehaviourExtension::Tween(*host, 0, 1, 1, nullptr, [&] { ++completed; }).IsRunning());
    Step();
    EXPECT_EQ(completed, 0);
    BehaviourExtension::Tween(*host, 3, 9, 0, [&](float v) { values.push_back(v); }, [&] { ++completed; });
    Step();
    // With no duration the start value 3 is never passed on: the first call and the closing call
    // both give 9.
    EXPECT_EQ(values, (std::vector<float>{9, 9}));
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

class CameraFadeTest : public test::TestWorld {};

TEST_F(CameraFadeTest, FadesAddTheWipeOnceAndEndOnTheirRadius) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    CameraCircleFade* fade = CameraExtension::camFade(*camera);
    EXPECT_EQ(CameraExtension::camFade(*camera), fade);
    CameraExtension::FadeOut(*camera, 0.5f, Easing::Type::QuadraticIn);
    // FadeOut sets the open radius at once, then closes it to 0; FadeIn runs the other way, back
    // to 1.2.
    EXPECT_FLOAT_EQ(fade->radius, 1.2f);
    RunFor(1);
    EXPECT_FLOAT_EQ(fade->radius, 0);
    EXPECT_FLOAT_EQ(fade->material().GetFloat("_Radius"), 0);  // handed to the wipe shader
    CameraExtension::FadeIn(*camera, 0.5f, Easing::Type::Linear);
    RunFor(1);
    EXPECT_FLOAT_EQ(fade->radius, 1.2f);
    EXPECT_EQ(fade->material().shaderName(), "Hidden/Circle");
}

}  // namespace
}  // namespace deadeye
