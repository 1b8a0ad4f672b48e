// The helicopter model's spin (a fixed angle per frame from 2 s in, so faster at higher
// frame rates) and the rotor animation that comes on 3 s after the scene starts.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/HeliRotate.h"
#include "enemies/StartHeli.h"
#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

class HeliRotateTest : public test::TestWorld {
protected:
    float Yaw() const { return model->transform()->localEulerAngles().y; }

    GameObject* model = nullptr;
};

TEST_F(HeliRotateTest, TheModelTurnsItsSpeedInDegreesEveryFrameFromTwoSecondsIn) {
    struct Case {
        double frameSeconds;
        float degreesPerSecond;  // after the first two seconds
    };
    for (const Case c : {Case{1.0 / 30, 45.f}, Case{1.0 / 60, 90.f}, Case{1.0 / 120, 180.f}}) {
        SCOPED_TRACE(c.frameSeconds);
        model = GameObject::Create("Helicopter");
        model->SetActive(false);
        model->AddComponent<HeliRotate>()->speed = 1.5f;
        model->SetActive(true);
        RunFor(1.9, c.frameSeconds);
        EXPECT_FLOAT_EQ(Yaw(), 0.f) << "still for 2 s";
        RunFor(0.2, c.frameSeconds);
        const float before = Yaw();
        RunFor(0.5, c.frameSeconds);
        EXPECT_NEAR(Yaw() - before, c.degreesPerSecond * 0.5f, 1e-2f);
        Object::Destroy(model);
        Step();
    }
}

TEST_F(HeliRotateTest, TheRotorAnimationComesOnThreeSecondsAfterTheStart) {
    GameObject* rotors = GameObject::Create("Rotors");
    auto* animation = rotors->AddComponent<Animation>();
    animation->set_enabled(false);
    GameObject* starter = GameObject::Create("Starter");
    starter->SetActive(false);
    starter->AddComponent<StartHeli>()->Heli = Ref<GameObject>(rotors);
    starter->SetActive(true);
    RunFor(2.9);
    EXPECT_FALSE(animation->enabled());
    RunFor(0.2);
    EXPECT_TRUE(animation->enabled());
}

}  // namespace
}  // namespace deadeye
