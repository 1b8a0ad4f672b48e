// The rocket gunner: the player's zoom slider drops to nothing at once and the rocket shows a
// second later.
#include <gtest/gtest.h>

#include "enemies/RocketEnemy.h"
#include "weapon/WeaponRig.h"

namespace deadeye::test {
namespace {

class RocketEnemyTest : public WeaponRig {};

TEST_F(RocketEnemyTest, TheScopeIsPulledBackAtOnceAndTheRocketShowsASecondLater) {
    StartMission();
    BuildRig();
    slider->set_value(40);
    Step();
    ASSERT_TRUE(FPSInputController::isScopeEnable);

    GameObject* gunner = GameObject::Create("RocketGunner");
    auto* rocketEnemy = gunner->AddComponent<RocketEnemy>();
    rocketEnemy->Rocket = GameObject::Create("Rocket", gunner->transform());
    rocketEnemy->Rocket->SetActive(false);
    Step();

    rocketEnemy->EnableRocketHandler();
    EXPECT_FLOAT_EQ(slider->value(), 0);
    Step();
    EXPECT_FALSE(FPSInputController::isScopeEnable) << "the rifle follows the slider";
    RunFor(0.9);
    EXPECT_FALSE(rocketEnemy->Rocket->activeSelf());
    RunFor(0.15);
    EXPECT_TRUE(rocketEnemy->Rocket->activeSelf());
}

}  // namespace
}  // namespace deadeye::test
