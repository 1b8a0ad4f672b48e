// The helicopter mission's bot tactic: a fleeing helicopter (or someone aboard it) comes
// first, and the bot holds while the player walks to the helicopter and from the moment a
// flight is due until the helicopter has arrived, not while the player waits to walk.
#include <gtest/gtest.h>

#include "app/bot/HeliTactic.h"
#include "enemies/EnemyHealthManager.h"
#include "enemies/HeliEscaped.h"
#include "enemies/HeliMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

class HeliTacticTest : public test::TestWorld {
protected:
    HeliTactic tactic;
};

TEST_F(HeliTacticTest, AFleeingHelicopterAndItsCrewAreUrgentAndNobodyElseIs) {
    GameObject* heli = GameObject::Create("FleeingHelicopter");
    heli->SetActive(false);
    auto* hull = heli->AddComponent<EnemyHealthManager>();
    heli->AddComponent<HeliEscaped>();
    auto* pilot = GameObject::Create("Pilot", heli->transform())->AddComponent<EnemyHealthManager>();
    auto* soldier = GameObject::Create("Soldier")->AddComponent<EnemyHealthManager>();
    EXPECT_TRUE(tactic.Urgent(*hull));
    EXPECT_TRUE(tactic.Urgent(*pilot));
    EXPECT_FALSE(tactic.Urgent(*soldier));
}

TEST_F(HeliTacticTest, TheBotHoldsWhileThePlayerWalksToTheHelicopterAndUntilADueFlightHasArrived) {
    EXPECT_FALSE(tactic.Hold()) << "no helicopter ride in the mission";
    auto* path = GameObject::Create("Path")->AddComponent<PathContainer>();
    path->points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 100.f}};
    auto* walker = GameObject::Create("Player")->AddComponent<PathMover>();
    auto* flyer = GameObject::Create("Helicopter")->AddComponent<PathMover>();
    for (PathMover* mover : {walker, flyer}) {
        mover->pathContainer = Ref<PathContainer>(path);
        mover->set_enabled(false);
    }
    GameObject* object = GameObject::Create("Ride");
    object->SetActive(false);
    auto* ride = object->AddComponent<HeliMovement>();
    ride->Player = Ref<PathMover>(walker);
    ride->Heli = Ref<PathMover>(flyer);
    ride->PlayerPath = Ref<PathContainer>(path);
    object->SetActive(true);
    Step();
    EXPECT_FALSE(tactic.Hold()) << "waiting for the walk";
    for (PathMover* mover : {walker, flyer}) {
        SCOPED_TRACE(mover->gameObject()->name());
        mover->set_enabled(true);
        mover->StartMove();
        Step();
        EXPECT_TRUE(tactic.Hold());
        mover->set_enabled(false);
        EXPECT_FALSE(tactic.Hold()) << "a stopped mover carries nobody";
    }
    // A leg is due: its batch is awake and the helicopter waits to take off.
    ride->paths = {Ref<PathContainer>(path)};
    ride->index = 1;
    EXPECT_TRUE(tactic.Hold());
    flyer->transform()->set_position({0.f, 0.f, 100.f});
    EXPECT_FALSE(tactic.Hold()) << "arrived at the leg's end";
}

}  // namespace
}  // namespace deadeye
