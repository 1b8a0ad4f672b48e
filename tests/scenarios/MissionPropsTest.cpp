// The props of the game's own layouts as a player meets them: the convoy's wheels turn while
// it drives and stand with it; its scout drone circles, falls to one shot without counting as
// a kill and breaks up burnt, its blast staying where it was hit; the blown-up truck and the
// shot-down helicopter turn black in every material slot, and so does an escort killed by a
// blast; the checkpoint's fire follows its blast a second later; the route markers are hidden
// and the checkpoint sign faces the player; the hostage taker's hands take the grips where he
// holds his weapon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MissionLaunch.h"
#include "enemies/EnemyHealthManager.h"
#include "enemies/TyreRotation.h"
#include "enemies/VehicleWheels.h"
#include "mission/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "support/FreshDataWorld.h"
#include "support/LeftSideObjective.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/BurntLook.h"
#include "weapon/ExplosionEffectOnDrone.h"
#include "weapon/Gun.h"

namespace deadeye {
namespace {

// Launches a mission from the game's own content, fires the player's rifle or applies damage
// directly, and then looks at the props frame by frame. Launch() has to come first in each test,
// as it fills the world and finds the rifle that ShootAt() uses. Several results are checked
// straight after the hit, before any frame, while others need a Step() or a measured RunFor().
// WheelsTurning() itself advances the game, so the order of checks is also an order in time.
class MissionPropsTest : public test::FreshDataWorld {
protected:
    void Launch(int mission) {
        std::vector<std::string> errors;
        ASSERT_EQ(LaunchMission(world, MissionChoice{0, mission}, errors), LaunchStatus::Started) << ::testing::PrintToString(errors);
        Step(1.0 / 60, 3);
        if (test::StartFromLeftSideObjective()) Step(1.0 / 60, 1);
        rifle = FindObjectOfType<Gun>();
        ASSERT_NE(rifle, nullptr);
        ASSERT_TRUE(rifle->NormalCamera);
    }

    // A missing object is recorded as a failure with its path, and null is still returned.
    static GameObject* Named(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }

    // The camera is turned before the shot because the aim is taken through it; no frame runs in
    // between, so a moving target is still at the point that was passed in.
    void ShootAt(const Vector3& point) {
        rifle->NormalCamera->transform()->LookAt(point);
        rifle->Shoot();
    }

    // Whether every wheel of the vehicle turned over the next frames.
    bool WheelsTurning(const char* vehicle) {
        GameObject* car = Named(std::string("Level8/") + vehicle);
        auto* wheels = car != nullptr ? car->GetComponent<VehicleWheels>() : nullptr;
        if (wheels == nullptr) {
            // The failure is recorded here because false alone would satisfy callers that expect
            // the vehicle to stand.
            ADD_FAILURE() << vehicle << " has no wheels that follow its mover";
            return false;
        }
        EXPECT_EQ(wheels->wheels.size(), 4u) << vehicle;
        std::vector<Quaternion> before;
        for (const auto& wheel : wheels->wheels) before.push_back(wheel->transform()->localRotation());
        // Plays three frames, 0.05 s, so each call moves the whole mission on, not just this
        // vehicle.
        Step(1.0 / 60, 3);
        // One wheel that turned less than a degree is enough for false; true needs all of them to
        // have turned.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (Quat::Angle(wheels->wheels[i]->transform()->localRotation(), before[i]) < 1.f) return false;
        return true;
    }

    // Compares every material slot of every listed renderer, since a mesh can carry several and a
    // burnt first slot alone would not show the rest. The list must not be empty, or the loops
    // would pass without checking anything.
    static void ExpectBurnt(const BurntLook& look) {
        ASSERT_FALSE(look.renders.empty());
        for (const auto& render : look.renders) {
            ASSERT_TRUE(render);
            for (const Material& slot : render->materials())
                EXPECT_EQ(slot, look.burntMaterial) << render->gameObject()->name();
        }
    }

    Gun* rifle = nullptr;
};

TEST_F(MissionPropsTest, TheConvoysWheelsTurnWhileItDrivesAndStandWithItOnceTheTankBlowsUpBurningTheTruckBlack) {
    Launch(8);
    RunFor(1);
    for (const char* vehicle : {"Truck", "Jeep", "EscortCar"}) EXPECT_TRUE(WheelsTurning(vehicle)) << vehicle;
    auto* truckLook = Named("Level8/Truck")->GetComponent<BurntLook>();
    ASSERT_NE(truckLook, nullptr);
    // Makes sure the truck has a renderer with more than one slot, so that the burnt check later
    // covers slots past the first.
    const bool wheelsOfTwoMaterials = std::any_of(truckLook->renders.begin(), truckLook->renders.end(),
                                                  [](const auto& r) { return r->materials().size() > 1; });
    EXPECT_TRUE(wheelsOfTwoMaterials) << "tyres and hubs";
    // Taken before the explosion: the truck must not wear the burnt material already, or turning
    // black would prove nothing.
    EXPECT_NE(truckLook->renders.front()->material(), truckLook->burntMaterial);

    GameObject* tank = Named("Level8/Truck/FuelTank");
    ShootAt(tank->GetComponent<Collider>()->bounds().center);
    // No frame has run since the shot, so the tank explodes within the hit itself.
    ASSERT_TRUE(tank->GetComponent<BarrelExplosionScript>()->hasExploded());
    Step();
    for (const char* vehicle : {"Truck", "Jeep", "EscortCar"}) EXPECT_FALSE(WheelsTurning(vehicle)) << vehicle << " stands";
    ExpectBurnt(*truckLook);
    // The Jeep burns from the same single shot at the truck's tank.
    ExpectBurnt(*Named("Level8/Jeep")->GetComponent<BurntLook>());
}

TEST_F(MissionPropsTest, TheEscortCarKilledByABlastBurnsAndStands) {
    Launch(8);
    RunFor(1);
    GameObject* escort = Named("Level8/EscortCar");
    escort->GetComponent<EnemyHealthManager>()->ApplyDamage(1000, false);  // as every blast it is caught in does
    // Death and the burnt look are checked before the next frame: ApplyDamage() brings them about
    // at once.
    EXPECT_TRUE(escort->GetComponent<EnemyHealthManager>()->isDead());
    EXPECT_TRUE(escort->transform()->GetChild(0)->gameObject()->activeSelf()) << "its burning look";
    ExpectBurnt(*escort->GetComponent<BurntLook>());
    Step();
    EXPECT_FALSE(WheelsTurning("EscortCar"));
    // The counterpart to the tank's explosion: losing the escort alone does not stop the convoy.
    EXPECT_TRUE(WheelsTurning("Truck")) << "the rest drive on";
}

TEST_F(MissionPropsTest, TheScoutDroneCirclesAndFallsToOneShotBrokenUpAndBurntWithoutCountingAKill) {
    Launch(8);
    GameObject* drone = Named("Level8/Drone");
    for (Transform* marker : Named("Level8/DroneRoute")->transform()->children())
        EXPECT_FALSE(marker->gameObject()->GetComponent<MeshRenderer>()->enabled()) << "route markers are hidden in play";
    const Vector3 start = drone->transform()->position();
    RunFor(2);
    const Vector3 flying = drone->transform()->position();
    // A straight-line distance between two moments, so it is at most the length of the path flown.
    EXPECT_GT(Vec3::Distance(flying, start), 5.f) << "it flies its round";
    EXPECT_GT(flying.y, 10.f) << "high above the lines of fire";

    GameManager* game = GameManager::Instance();
    // Remembered before the shot, to show that the drone's death leaves the count of enemies
    // unchanged.
    const int toKill = game->currentRemaingEnemies;
    auto* effect = drone->GetComponent<ExplosionEffectOnDrone>();
    // Found while it is still a child of the drone; once hit, it has no parent and could not be
    // reached from here.
    GameObject* blast = drone->transform()->Find("Blast")->gameObject();
    ShootAt(drone->GetComponent<Collider>()->bounds().center);
    EXPECT_TRUE(drone->GetComponent<EnemyHealthManager>()->isDead());
    EXPECT_EQ(game->currentRemaingEnemies, toKill) << "a drone is no kill";
    EXPECT_FALSE(drone->GetComponent<PathMover>()->isMoving());
    // A null parent means the part hangs on nothing, so the falling hull no longer carries it.
    for (const auto& part : effect->parts) EXPECT_EQ(part->parent(), nullptr) << part->gameObject()->name() << " came loose";
    for (const auto& render : effect->renders)
        for (const Material& slot : render->materials()) EXPECT_EQ(slot, effect->blackMaterial) << render->gameObject()->name();
    // The blast is looked at one frame after the hit, unlike the loose parts and the black
    // material, which are there at once.
    Step();
    ASSERT_TRUE(blast->activeInHierarchy());
    EXPECT_EQ(blast->transform()->parent(), nullptr);
    // The blast's own position is the reference: 1.5 s later it must be unchanged while the hull
    // has dropped more than 3 units.
    const Vector3 hitAt = blast->transform()->position();
    RunFor(1.5);
    EXPECT_LT(drone->transform()->position().y, flying.y - 3.f) << "the hull falls";
    EXPECT_LT(Vec3::Distance(blast->transform()->position(), hitAt), 1e-4f) << "the blast stays where the drone was hit";
    EXPECT_FALSE(game->isCompleted);
}

TEST_F(MissionPropsTest, TheCheckpointsFireComesASecondAfterItsBlastAndItsSignFacesThePlayer) {
    Launch(8);
    Transform* sign = Named("Level8/CheckpointSign")->transform();
    Vector3 toPlayer = Named("Player/FPSmain/FPSCamera")->transform()->position() - sign->position();
    // Height is dropped so that only the heading counts; the camera may be higher or lower than
    // the sign.
    toPlayer.y = 0;
    // The sign's readable side looks along its negative forward axis, hence the minus.
    EXPECT_LT(Vec3::Angle(-sign->forward(), toPlayer), 1.f) << "its front faces the player";

    GameObject* dump = Named("Level8/FuelDump");
    GameObject* explosion = dump->transform()->Find("Blast/Explosion")->gameObject();
    GameObject* fire = dump->transform()->Find("Blast/Fire")->gameObject();
    ShootAt(dump->GetComponent<Collider>()->bounds().center);
    Step();
    EXPECT_TRUE(explosion->activeInHierarchy());
    EXPECT_FALSE(fire->activeInHierarchy());
    // Brackets the one-second delay: after the frame above plus 0.9 s the fire is still off, and
    // 0.2 s later, at about 1.1 s, it is on.
    RunFor(0.9);
    EXPECT_FALSE(fire->activeInHierarchy());
    RunFor(0.2);
    EXPECT_TRUE(fire->activeInHierarchy());
}

TEST_F(MissionPropsTest, TheShotDownHelicopterTurnsBlackInEveryMaterialSlot) {
    Launch(7);
    GameObject* fleeing = Named("Level7")->transform()->Find("EscapeHelicopter")->gameObject();
    // Switched on by the test, so the mission need not be played up to the escape.
    fleeing->SetActive(true);
    Step();
    auto* look = fleeing->GetComponent<BurntLook>();
    ASSERT_NE(look, nullptr);
    // The look before the damage, without which the burnt check below could pass on a helicopter
    // that was black all along.
    EXPECT_NE(look->renders.front()->material(), look->burntMaterial);
    fleeing->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
    ExpectBurnt(*look);
}

TEST_F(MissionPropsTest, TheHostageTakersHandsTakeTheGripsWhereHeHoldsHisWeapon) {
    Launch(6);
    GameObject* taker = Named("Level6/HostageTaker");
    Step(1.0 / 60, 2);
    auto* animator = taker->GetComponent<Animator>();
    for (const auto& [hand, grip] : {std::pair{AvatarIKGoal::LeftHand, "Grips/LeftGrip"}, std::pair{AvatarIKGoal::RightHand, "Grips/RightGrip"}}) {
        // A weight of 1 puts the hand fully on its goal; with less, the animation's own pose would
        // still pull it away from the grip.
        EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(hand), 1.f);
        EXPECT_LT(Vec3::Distance(animator->GetIKPosition(hand), taker->transform()->Find(grip)->position()), 1e-4f) << grip;
    }
}

}  // namespace
}  // namespace deadeye
