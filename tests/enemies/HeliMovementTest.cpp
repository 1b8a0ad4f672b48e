// The helicopter ride: the first batch wakes as the player walks to the helicopter, he boards
// it on arrival, and each batch's last kill sends the helicopter to the next firing position
// two seconds later with the next batch awake at once and alerted on arrival.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/AIAlertSystem.h"
#include "enemies/AttackPlayerScript.h"
#include "enemies/HeliMovement.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/log/Log.h"
#include "weapon/WeaponRig.h"

namespace deadeye {
namespace {

// Drives a whole helicopter ride by raising the game's kill count and running simulated time, then
// reads where the player, the helicopter and the enemies have got to. The fixture lays the walk
// and two flight legs end to end along Z, with nine enemies in batches of three. Begin switches
// the ride on and Kill reports eliminations; each then runs one frame. Distances and speeds are
// chosen so that the walk and each leg take one second, which the waits in the tests rely on.
constexpr int kEnemies = 9;

class HeliMovementTest : public test::WeaponRig {
protected:
    HeliMovementTest() {
        StartMission(kMission, 20);
        BuildRig();
        walker = player->AddComponent<PathMover>();
        walker->speed = 5;
        walker->orientToPath = false;
        walker->set_enabled(false);
        heli = GameObject::Create("Helicopter");
        heli->transform()->set_position({0.f, 0.f, 5.f});
        flyer = heli->AddComponent<PathMover>();
        flyer->speed = 10;
        flyer->orientToPath = false;
        flyer->set_enabled(false);

        GameObject* object = GameObject::Create("Ride");
        // The ride stays inactive until Begin, so a test can change the scene first, as the one
        // with the absent helicopter does.
        object->SetActive(false);
        ride = object->AddComponent<HeliMovement>();
        ride->Player = Ref<PathMover>(walker);
        ride->Heli = Ref<PathMover>(flyer);
        ride->Gun = Ref<GunHanddle>(holder);
        ride->PlayerPath = Path({0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});
        // Each leg starts where the one before ended, at 5, 15 and 25 along Z, and the walk ends
        // at the helicopter's own 5. A gap would show up as a wrong final position.
        ride->paths = {Ref<PathContainer>(Path({0.f, 0.f, 5.f}, {0.f, 0.f, 15.f})),
                       Ref<PathContainer>(Path({0.f, 0.f, 15.f}, {0.f, 0.f, 25.f}))};
        // These are running totals, not batch sizes: the first three kills reach 3, the next three
        // reach 6.
        ride->EnemyKilled = {3, 6, 9};
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* enemy = MakeCharacter("Enemy" + std::to_string(i), CivilianType::ENEMEY, 40.f)->gameObject();
            enemy->SetActive(false);
            enemy->AddComponent<AIAlertSystem>();
            enemy->AddComponent<AttackPlayerScript>();
            ride->Enemies.emplace_back(enemy);
        }
        rideObject = object;
    }

    static PathContainer* Path(const Vector3& from, const Vector3& to) {
        auto* path = GameObject::Create("Path")->AddComponent<PathContainer>();
        path->points = {from, to};
        return path;
    }
    void Begin() {
        rideObject->SetActive(true);
        Step();
    }
    // Only the game's count goes up; the enemy objects are untouched. Earlier batches therefore
    // still read as awake after their kills.
    void Kill(int kills) {
        for (int i = 0; i < kills; ++i) game->OnEliminatenemies();
        Step();
    }
    bool Awake(int enemy) const { return ride->Enemies[static_cast<std::size_t>(enemy)]->activeSelf(); }
    bool Alerted(int enemy) const {
        return ride->Enemies[static_cast<std::size_t>(enemy)]->GetComponent<AttackPlayerScript>()->alreadyInAction;
    }
    float PlayerZ() const { return player->transform()->position().z; }
    bool Walking() const { return animator->GetBool("Walk"); }

    PathMover* walker = nullptr;
    PathMover* flyer = nullptr;
    GameObject* heli = nullptr;
    GameObject* rideObject = nullptr;
    HeliMovement* ride = nullptr;
};

TEST_F(HeliMovementTest, EachBatchSendsTheHelicopterToTheNextPositionWithTheNextBatchAwake) {
    Begin();
    for (int k = 0; k < kEnemies; ++k) EXPECT_EQ(Awake(k), k < 3) << "enemy " << k;
    RunFor(0.2);
    EXPECT_TRUE(walker->isMoving()) << "the walk to the helicopter starts 0.1 s in";
    EXPECT_TRUE(Walking());
    // The walk starts at 0.1 s and covers 5 units at speed 5, so it ends near 1.1 s. This point is
    // 1.4 s in.
    RunFor(1.2);
    EXPECT_FALSE(walker->enabled());
    EXPECT_FALSE(Walking());
    // Boarding makes the player a child of the helicopter, which is what carries him along on the
    // legs below.
    EXPECT_EQ(player->transform()->parent(), heli->transform()) << "aboard";

    struct Leg {
        int firstEnemy, endEnemy;  // the batch the leg wakes
        float endZ;                // where it sets the player down
    };
    for (const Leg leg : {Leg{3, 6, 15.f}, Leg{6, 9, 25.f}}) {
        SCOPED_TRACE(leg.firstEnemy);
        Kill(3);
        for (int k = 0; k < kEnemies; ++k) EXPECT_EQ(Awake(k), k < leg.endEnemy) << "enemy " << k;
        // Take-off comes 2 s after the kill and 10 units at speed 10 take 1 s, so arrival is near
        // 3 s. The three waits stop at 1.9, 2.1 and 3.2 s.
        RunFor(1.9);
        EXPECT_FALSE(flyer->isMoving()) << "2 s pass before the helicopter sets off";
        RunFor(0.2);
        EXPECT_TRUE(flyer->isMoving());
        EXPECT_FALSE(Alerted(leg.firstEnemy));
        RunFor(1.1);
        EXPECT_FALSE(flyer->enabled());
        EXPECT_NEAR(PlayerZ(), leg.endZ, 1e-3f) << "the player rides along";
        for (int k = leg.firstEnemy; k < leg.endEnemy; ++k) EXPECT_TRUE(Alerted(k)) << "enemy " << k;
    }
    // This brings the total to 9, the last threshold, but both paths have been flown, so the index
    // stays at 2 and nothing moves.
    Kill(3);
    RunFor(3);
    EXPECT_FALSE(flyer->isMoving()) << "later kills start nothing";
    EXPECT_NEAR(PlayerZ(), 25.f, 1e-3f);
    EXPECT_EQ(ride->index, 2);
}

TEST_F(HeliMovementTest, AWalkEndingWhileTheHelicopterIsAwayLeavesThePlayerWhereHeStands) {
    // The helicopter is off while the walk ends near 1.1 s, so the player is not attached to it.
    // Switching it on later must not attach him after the fact.
    heli->SetActive(false);
    Begin();
    RunFor(1.4);
    EXPECT_FALSE(walker->enabled());
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_NEAR(PlayerZ(), 5.f, 1e-3f);
    heli->SetActive(true);
    Kill(3);
    RunFor(3.5);
    EXPECT_NEAR(PlayerZ(), 5.f, 1e-3f) << "the helicopter flies without him";
    EXPECT_NEAR(heli->transform()->position().z, 15.f, 1e-3f);
}

// A leg's path removed while the helicopter waits to take off keeps it where it is, and the
// log says why the ride went no further.
TEST_F(HeliMovementTest, ALegWhosePathIsGoneLeavesTheHelicopterStandingAndSaysSo) {
    Begin();
    RunFor(1.4);
    Log::BeginCapture();
    Kill(3);
    // The path goes after the kill has been counted but inside the 2 s wait, so the leg is already
    // under way when its path turns out to be missing. Capture begins before the kill to catch
    // whatever the leg logs.
    Object::Destroy(ride->paths[0]->gameObject());
    RunFor(3.5);
    const std::vector<std::string> lines = Log::EndCapture();
    EXPECT_NEAR(heli->transform()->position().z, 5.f, 1e-3f);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("flight leg 0 has no path") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace deadeye
