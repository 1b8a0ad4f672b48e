// The fleeing helicopter: it leaves after its time and kills the player 3 s later unless it is
// gone or shot down first; a shot-down helicopter falls and burns 1.5 s of real time after
// the hit, slow motion or not.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/DestroyHelicopterAfterDelay.h"
#include "enemies/EnemyHealthManager.h"
#include "enemies/HeliEscaped.h"
#include "mission/MissionFixture.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

// Builds a mission with a player and a helicopter whose escape timer is 20 s, then checks both
// ends of its life in simulated time. The parameterised test plays one event per case at a set
// moment and watches the player's health and the mission's state around 20 s and 23 s. The other
// test hooks the crash component to the death event and checks that its delay ignores the time
// scale. The helicopter is assembled inactive and switched on last, so both tests count from the
// end of the constructor.
class Helicopter : public test::MissionFixture {
protected:
    Helicopter() {
        StartMission(7, 3);
        player = GameObject::Create("Player")->AddComponent<PlayerHealthManager>();
        heli = GameObject::Create("FleeingHelicopter");
        heli->transform()->set_position({0.f, 10.f, 50.f});
        heli->SetActive(false);
        heli->AddComponent<BoxCollider>()->set_size({2.f, 2.f, 6.f});
        health = heli->AddComponent<EnemyHealthManager>();
        auto* path = GameObject::Create("EscapeRoute")->AddComponent<PathContainer>();
        path->points = {{0.f, 10.f, 50.f}, {0.f, 30.f, 200.f}};
        mover = heli->AddComponent<PathMover>();
        mover->pathContainer = Ref<PathContainer>(path);
        // Set to start by itself but left disabled, the mover holds the helicopter in place until
        // something enables it. The timed test looks for exactly that change at 20 s.
        mover->onStart = true;
        mover->set_enabled(false);
        escape = heli->AddComponent<HeliEscaped>();
        escape->Time = 20;
        Step();
        heli->SetActive(true);
    }

    PlayerHealthManager* player = nullptr;
    GameObject* heli = nullptr;
    EnemyHealthManager* health = nullptr;
    PathMover* mover = nullptr;
    HeliEscaped* escape = nullptr;
};

struct EscapeCase {
    const char* name;
    double at;                              // seconds after the helicopter started
    std::function<void(GameObject&)> stop;  // what happens to it then; null: nothing
    bool playerDies;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second copy of that base.
class HeliEscapedTest : public Helicopter, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(HeliEscapedTest, TheHelicopterLeavesAfterItsTimeAndKillsThePlayerThreeSecondsLaterUnlessGoneFirst) {
    const EscapeCase& c = GetParam();
    double elapsed = 0;
    const auto runTo = [&](double time) {
        // The event fires once, in the run whose interval contains it, and splits that run in two.
        // For 21.5 the call runTo(22.9) starts at 20.1, runs 1.4 s, destroys the helicopter and
        // runs the other 1.4 s. An event at exactly the elapsed time would be passed over.
        if (c.stop && elapsed < c.at && c.at <= time) {
            RunFor(c.at - elapsed);
            elapsed = c.at;
            c.stop(*heli);
        }
        if (time > elapsed) RunFor(time - elapsed);
        elapsed = time;
    };
    runTo(19.9);
    EXPECT_FLOAT_EQ(player->m_Health, 100.f);
    // The lookup by name comes first, so the pointer is followed only while the object is still in
    // the scene.
    const bool stillThere = GameObject::Find("FleeingHelicopter") != nullptr && heli->activeSelf();
    if (stillThere && !health->isDead()) {
        EXPECT_FALSE(mover->isMoving()) << "it waits its time";
    }
    runTo(20.1);
    if (!c.stop) {
        EXPECT_TRUE(mover->enabled() && mover->isMoving()) << "it flies off";
    }
    // Leaving at 20 s plus 3 s puts the kill at 23 s, and the checks at 22.9 and 23.1 bracket it.
    // From here on only the player and the game are read, because one case has destroyed the
    // helicopter by now.
    runTo(22.9);
    EXPECT_FLOAT_EQ(player->m_Health, 100.f);
    runTo(23.1);
    EXPECT_EQ(player->m_Health <= 0, c.playerDies);
    // The flag is expected to be true after a failed mission too, so it means ended and not won.
    EXPECT_EQ(game->isCompleted, c.playerDies) << "the death fails the mission";
    runTo(30);
    EXPECT_EQ(player->m_Health <= 0, c.playerDies) << "nothing happens later";
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, HeliEscapedTest,
    ::testing::Values(EscapeCase{"LeftAlone", 0, nullptr, true},
                      EscapeCase{"DestroyedWhileFlyingOff", 21.5, [](GameObject& h) { Object::Destroy(&h); }, false},
                      EscapeCase{"SwitchedOffBeforeLeaving", 10, [](GameObject& h) { h.SetActive(false); }, false},
                      EscapeCase{"ShotDownBeforeLeaving", 12,
                                 [](GameObject& h) { h.GetComponent<EnemyHealthManager>()->ApplyDamage(100, false); },
                                 false},
                      EscapeCase{"ShotDownWhileFlyingOff", 22.5,
                                 [](GameObject& h) { h.GetComponent<EnemyHealthManager>()->ApplyDamage(100, false); },
                                 false}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

class DestroyHelicopterAfterDelayTest : public Helicopter {};

TEST_F(DestroyHelicopterAfterDelayTest, TheShotDownHelicopterFallsAndBurnsAfterOneAndAHalfSecondsOfRealTime) {
    GameObject* fire = GameObject::Create("Fire", heli->transform());
    fire->SetActive(false);
    auto* crash = heli->AddComponent<DestroyHelicopterAfterDelay>();
    crash->obj = Ref<GameObject>(heli);
    crash->explosion = Ref<GameObject>(fire);
    health->ondeath.AddListener([crash] { crash->Explode(); });
    Step();
    health->ApplyDamage(100, false);
    Time::timeScale = 0.05f;  // the bullet camera's slow motion
    // At a scale of 0.05 the whole 1.6 s up to the second check is only 0.08 s of scaled time, so
    // a delay counted in scaled time would not have run out by then.
    RunFor(1.4);
    EXPECT_EQ(heli->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(fire->activeSelf());
    RunFor(0.2);
    auto* body = heli->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 100.f);
    EXPECT_TRUE(fire->activeSelf());
    Time::timeScale = 1;
    const float height = heli->transform()->position().y;
    // Normal speed is needed for the fall to show. Free fall at 9.81 covers about 4.9 units in one
    // second, well over the 2 asked for, but about 0.01 at the slowed scale.
    RunFor(1);
    EXPECT_LT(heli->transform()->position().y, height - 2.f) << "it falls";
}

}  // namespace
}  // namespace deadeye
