// The explosive's blast: the mission's barrel count, who dies in the radius and who does not,
// one lethal hit per character, the fire left behind, the convoy's helpers, the truck and the
// jeep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/EnemyHealthManager.h"
#include "mission/LevelHandlerGamePlay.h"
#include "mission/MissionFixture.h"
#include "platform/core/Transform.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/OnscreenIndicator.h"

namespace deadeye {
namespace {

// Sets off barrels through DoAction and checks what follows in the mission state, the HUD, the
// cash and the reports. The fixture builds barrels, characters and vehicles from plain objects
// with box colliders, and StartConvoy puts three moving vehicles into the level's helper list.
// Some effects are checked right after the blast, while wins and losses that come with a delay are
// checked after RunFor has let the clock go on. Positions are chosen so that the distance to a
// collider's nearest face, not to its centre, decides who is hit.
constexpr int kConvoyMission = 8;

class BarrelExplosionScriptTest : public test::MissionFixture {
protected:
    // A barrel of `radius` at `position` with its fire as a hidden child.
    BarrelExplosionScript* MakeBarrel(const Vector3& position, float radius = 4.f) {
        GameObject* object = GameObject::Create("Barrel" + std::to_string(++barrels_));
        object->transform()->set_position(position);
        object->AddComponent<BoxCollider>();
        auto* barrel = object->AddComponent<BarrelExplosionScript>();
        barrel->radius = radius;
        // The fire starts inactive below the barrel, so finding it active after the blast shows
        // that it was both switched on and taken out of the hidden barrel.
        barrel->fireParticle = Child(object, "Fire", false);
        return barrel;
    }

    // A character standing at `position` whose body is made of `parts` one-metre boxes stacked
    // upwards, each a collider of its own.
    EnemyHealthManager* MakeCharacter(const std::string& name, const Vector3& position,
                                      CivilianType kind = CivilianType::ENEMEY, int parts = 1) {
        GameObject* root = GameObject::Create(name);
        root->transform()->set_position(position);
        for (int i = 0; i < parts; ++i) {
            GameObject* part = Child(root, "Part" + std::to_string(i));
            // The tag and the colliders sit on the parts while the health sits on the root, so a
            // blast has to get from the part it touches to the character that owns it.
            part->set_tag("Enemy");
            // Box i is centred at 0.5 + i, so the lowest one stands on the root's height and four
            // of them fill 0 to 4 m.
            part->transform()->set_localPosition({0.f, 0.5f + static_cast<float>(i), 0.f});
            part->AddComponent<BoxCollider>();
        }
        auto* health = root->AddComponent<EnemyHealthManager>();
        health->civilianType = kind;
        health->health = 100;
        return health;
    }

    // A vehicle of the convoy driving along +x from `start` on a route of its own, with its
    // burnt look as a hidden first child.
    GameObject* MakeVehicle(const std::string& name, const Vector3& start, const std::string& tag = "") {
        GameObject* object = GameObject::Create(name);
        if (!tag.empty()) object->set_tag(tag);
        object->transform()->set_position(start);
        // This must be the first child made, because Burning looks at child 0.
        Child(object, "Burning", false);
        // The box is 4 m long in z, so its face lies 2 m from the vehicle's position; a barrel 3 m
        // away in z is 1 m from it, well within the default radius of 4.
        object->AddComponent<BoxCollider>()->set_size({2.f, 2.f, 4.f});
        auto* route = GameObject::Create(name + "Route")->AddComponent<PathContainer>();
        route->points = {start, start + Vector3{200.f, 0.f, 0.f}};
        auto* mover = object->AddComponent<PathMover>();
        mover->speed = 4;
        mover->onStart = true;
        mover->pathContainer = Ref<PathContainer>(route);
        return object;
    }

    // Mission 8 with a convoy of truck, jeep and escort as its helpers, in that order, far apart.
    void StartConvoy() {
        // The second argument is the number of enemies: a mission started with 3 has 2 remaining
        // after one kill.
        StartMission(kConvoyMission, 4);
        GameObject* root = game->allLevelsData[kConvoyMission].get();
        auto* level = root->AddComponent<LevelHandlerGamePlay>();
        truck = MakeVehicle("Truck", {0.f, 0.f, 0.f}, "truck");
        jeep = MakeVehicle("Jeep", {0.f, 0.f, 30.f}, "jeep");
        escort = MakeVehicle("Escort", {0.f, 0.f, 60.f});
        // The order counts, since a blast out of reach of the vehicles spares the first helper
        // only.
        level->helpers = {truck, jeep, escort};
        // The movers are set to run on start, and this frame gets them under way before a test
        // sets off a barrel.
        Step();
    }

    // A mover that is paused counts as stopped here even if it still reports that it is moving.
    static bool Moving(GameObject* vehicle) {
        auto* mover = vehicle->GetComponent<PathMover>();
        return mover->isMoving() && !mover->isPaused();
    }
    static bool Burning(GameObject* vehicle) { return vehicle->transform()->GetChild(0)->gameObject()->activeSelf(); }

    GameObject* truck = nullptr;
    GameObject* jeep = nullptr;
    GameObject* escort = nullptr;

private:
    // Numbers the barrels so that each gets a name of its own, from Barrel1 up.
    int barrels_ = 0;
};

TEST_F(BarrelExplosionScriptTest, WithTheDefaultCountTheFirstBarrelOnlyCountsDownAndTheSecondWinsWhateverTheMission) {
    StartMission(4, 3);
    ASSERT_EQ(game->barrelcount, 2);
    const int cash = Cash();
    MakeBarrel({0.f, 0.f, 20.f})->DoAction();
    EXPECT_EQ(game->barrelcount, 1);
    EXPECT_FALSE(BarrelExplosionScript::successCalled);
    // Long enough for a delayed win to show, had the first barrel started one.
    RunFor(5);
    EXPECT_FALSE(game->isCompleted);

    // The count goes from 1 to 0 here, which sets the flag shared by all barrels. A fresh barrel
    // is needed because an exploded one ignores further calls.
    MakeBarrel({10.f, 0.f, 20.f})->DoAction();
    EXPECT_TRUE(BarrelExplosionScript::successCalled);
    RunFor(5);
    EXPECT_TRUE(hud->isLevelComplete);
    EXPECT_EQ(Cash() - cash, 500) << "mission 4's pay, once";
}

TEST_F(BarrelExplosionScriptTest, EveryCharacterTouchingTheBlastDiesAndTheRestAreUntouched) {
    struct Case {
        const char* name;
        float distance;  // from the barrel to the character's axis; its boxes are 1 m wide
        CivilianType kind;
        bool dies;
    };
    // With a radius of 4 the limit lies at 4.5 m from the axis: at 4.4 the near face is inside the
    // blast, at 4.6 it is 4.1 m away and outside.
    const Case cases[] = {
        {"Beside", 1.f, CivilianType::ENEMEY, true},
        {"Further", 3.f, CivilianType::ENEMEY, true},
        {"EdgeTouching", 4.4f, CivilianType::ENEMEY, true},  // its near face is 3.9 m away
        {"JustOutside", 4.6f, CivilianType::ENEMEY, false},
        {"FarAway", 12.f, CivilianType::ENEMEY, false},
        {"Vehicle", 2.f, CivilianType::CAR, true},
        {"Immune", 2.f, CivilianType::Other, false},
        {"Civilian", 2.f, CivilianType::LOCAL, true},
    };
    StartMission(4, 10);
    // Raised by half a metre, the barrel is level with the centres of the boxes, so the nearest
    // point of each lies straight along its axis and no height adds to the distance.
    BarrelExplosionScript* barrel = MakeBarrel({0.f, 0.5f, 0.f}, 4.f);
    std::vector<EnemyHealthManager*> characters;
    // Along the four axes round the barrel, so that a box's nearest face is at its distance
    // less half a metre.
    const Vector3 directions[] = {{1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {-1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}};
    // Eight cases share four directions, so Beside at 1 m and FarAway at 12 m both stand on +x,
    // far enough apart not to overlap.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        characters.push_back(MakeCharacter(cases[i].name, directions[i % 4] * cases[i].distance, cases[i].kind));
    Step();
    barrel->DoAction();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(characters[i]->isDead(), cases[i].dies);
    }
    // The three are Beside, Further and EdgeTouching; the vehicle and the civilian die as well but
    // do not add to this count.
    EXPECT_EQ(game->killedEnmey, 3) << "the three enemies in the blast are counted";
    EXPECT_TRUE(Reported("FL")) << "and the civilian's death loses the mission";
}

TEST_F(BarrelExplosionScriptTest, ACharacterWithManyCollidersInTheBlastTakesOneLethalHit) {
    StartMission(4, 3);
    EnemyHealthManager* soldier = MakeCharacter("Soldier", {2.f, 0.f, 0.f}, CivilianType::ENEMEY, 4);
    int deaths = 0;
    soldier->ondeath.AddListener([&] { ++deaths; });
    // A radius of 6 takes in all four boxes: the farthest corner of the top one is 2.5 m aside and
    // 3.5 m up, less than 4.4 m away.
    BarrelExplosionScript* barrel = MakeBarrel({0.f, 0.5f, 0.f}, 6.f);
    Step();
    barrel->DoAction();
    // Four hits would leave 100 - 4000, so the exact value of -900 proves a single one where
    // isDead could not.
    EXPECT_EQ(soldier->m_Health, 100 - 1000) << "one blast of 1000, not four";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(game->killedEnmey, 1);
    EXPECT_EQ(game->currentRemaingEnemies, 2);
}

TEST_F(BarrelExplosionScriptTest, TheBarrelHidesLeavesItsFireWhereItStoodAndRemovesThePointers) {
    StartMission(4, 3);
    BarrelExplosionScript* barrel = MakeBarrel({3.f, 0.5f, 7.f});
    barrel->gameObject()->AddComponent<OnscreenIndicator>();
    EnemyHealthManager* soldier = MakeCharacter("Soldier", {4.f, 0.f, 7.f});
    soldier->gameObject()->AddComponent<OnscreenIndicator>();
    GameObject* fire = barrel->fireParticle.get();
    Step();
    barrel->DoAction();
    Step();
    EXPECT_FALSE(barrel->gameObject()->activeSelf());
    EXPECT_TRUE(fire->activeInHierarchy()) << "the fire no longer hangs below the hidden barrel";
    EXPECT_EQ(fire->transform()->parent(), nullptr);
    // Detaching has to keep the world position. If the fire's local position were taken over as it
    // is, it would burn near the origin instead of at the barrel.
    EXPECT_EQ(fire->transform()->position(), (Vector3{3.f, 0.5f, 7.f}));
    EXPECT_EQ(barrel->GetComponent<OnscreenIndicator>(), nullptr);
    EXPECT_EQ(soldier->GetComponent<OnscreenIndicator>(), nullptr);
}

TEST_F(BarrelExplosionScriptTest, ABarrelGoesOffOnceSoASecondCallCountsNoSecondBarrel) {
    StartMission(4, 3);
    BarrelExplosionScript* barrel = MakeBarrel({0.f, 0.f, 20.f});
    barrel->DoAction();
    // Without the guard this call would take the count from 1 to 0 and win the mission with a
    // single barrel.
    barrel->DoAction();
    EXPECT_TRUE(barrel->hasExploded());
    EXPECT_EQ(game->barrelcount, 1);
    EXPECT_FALSE(BarrelExplosionScript::successCalled);
}

TEST_F(BarrelExplosionScriptTest, OnTheConvoyMissionABlastStopsEveryHelperButTheFirst) {
    StartConvoy();
    ASSERT_TRUE(Moving(truck) && Moving(jeep) && Moving(escort));
    // Even the nearest vehicle, the escort at z 60, is about 45 m away, so nothing but the mission
    // itself can stop the convoy.
    MakeBarrel({-20.f, 0.f, 100.f})->DoAction();  // far from every vehicle
    Step();
    EXPECT_TRUE(Moving(truck)) << "the helper at the head of the list drives on";
    EXPECT_FALSE(Moving(jeep));
    EXPECT_FALSE(Moving(escort));
    RunFor(5);
    EXPECT_FALSE(Moving(jeep)) << "paused for good";
    EXPECT_FALSE(game->isCompleted);
}

TEST_F(BarrelExplosionScriptTest, ABlastThatReachesTheTruckStopsTheWholeConvoySetsItAlightAndWins) {
    StartConvoy();
    const int cash = Cash();
    // The truck has already driven for a frame, so the barrel is placed by its present position
    // rather than by its start.
    MakeBarrel(truck->transform()->position() + Vector3{0.f, 0.f, -3.f})->DoAction();
    Step();
    EXPECT_FALSE(Moving(truck));
    EXPECT_FALSE(Moving(jeep));
    EXPECT_FALSE(Moving(escort));
    EXPECT_TRUE(Burning(truck));
    EXPECT_FALSE(Burning(jeep));
    EXPECT_EQ(game->barrelcount, 1) << "won by the truck, not by the count";
    RunFor(5);
    EXPECT_TRUE(hud->isLevelComplete);
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_EQ(Cash() - cash, 700);
}

TEST_F(BarrelExplosionScriptTest, AJeepCaughtInABlastFailsTheMissionTwoSecondsLaterOnce) {
    StartConvoy();
    GameObject* bonnet = Child(jeep, "Bonnet");  // a second collider of the jeep in the blast
    // Added after Burning, the bonnet becomes child 1 and leaves the check of child 0 intact. It
    // carries the jeep's tag, so the blast meets two colliders that could each start a failure.
    bonnet->set_tag("jeep");
    bonnet->AddComponent<BoxCollider>();
    Step();
    MakeBarrel(jeep->transform()->position() + Vector3{0.f, 0.f, -3.f})->DoAction();
    Step();
    EXPECT_TRUE(Burning(jeep));
    EXPECT_FALSE(Moving(truck)) << "the whole convoy stops";
    EXPECT_FALSE(Moving(escort));
    // With the single frame before it this makes about 1.92 s, just short of the two-second delay;
    // the next 0.2 s carry the clock past it.
    RunFor(1.9);
    EXPECT_FALSE(Reported("FL"));
    RunFor(0.2);
    // Mission 8 is reported as 9, since the reports count missions from one.
    EXPECT_TRUE(Reported("L_9_FL"));
    EXPECT_TRUE(hud->isLevelfail);
    RunFor(2);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "FL"), 1) << "one failure for one jeep";
}

TEST_F(BarrelExplosionScriptTest, ABlastThatTakesTheJeepWithTheTruckLosesAndPaysNothing) {
    StartConvoy();
    const int cash = Cash();
    // The barrel goes midway between the two and 1.5 m from the side of each box, so one blast
    // reaches both. No frame runs before it, so the jeep's mover cannot pull it back to its route.
    jeep->transform()->set_position(truck->transform()->position() + Vector3{-5.f, 0.f, 0.f});
    // This blast also brings the count to zero, so both ways of winning meet the jeep's loss, and
    // the loss has to prevail.
    game->barrelcount = 1;  // the last barrel, too
    MakeBarrel(truck->transform()->position() + Vector3{-2.5f, 0.f, -2.f})->DoAction();
    EXPECT_TRUE(Burning(truck));
    EXPECT_TRUE(Burning(jeep));
    RunFor(1.9);
    EXPECT_FALSE(Reported("FL"));
    // Waits well past the failure so that a win arriving late would be caught too.
    RunFor(6);
    EXPECT_TRUE(Reported("FL"));
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_TRUE(hud->levelFail->activeSelf());
    EXPECT_FALSE(hud->isLevelComplete);
    EXPECT_EQ(Cash(), cash);
}

TEST_F(BarrelExplosionScriptTest, AJeepCaughtAfterTheTruckHasWonStillFailsTwoSecondsLater) {
    StartConvoy();
    MakeBarrel(truck->transform()->position() + Vector3{0.f, 0.f, -3.f})->DoAction();
    RunFor(1);
    MakeBarrel(jeep->transform()->position() + Vector3{0.f, 0.f, -3.f})->DoAction();
    // The delay runs from the jeep's own blast: that came at 1 s, so at 2.9 s nothing is reported
    // yet and at 3.1 s the failure is.
    RunFor(1.9);
    EXPECT_FALSE(Reported("FL"));
    RunFor(0.2);
    EXPECT_TRUE(Reported("FL"));
    RunFor(2);
    EXPECT_TRUE(hud->levelFail->activeSelf());
}

}  // namespace
}  // namespace deadeye
