// The character controller walks through the scene without entering solid colliders.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace deadeye::test {
namespace {

class PhysicsCharacterController : public PhysicsTest {
protected:
    void SetUp() override {
        AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
        AddBox("Wall", {3, 1, 0}, {1, 4, 10});  // its near face at x = 2.5
        controller = Place("Player", {0, 1.5f, 0})->AddComponent<CharacterController>();
        Step();  // so that Time::deltaTime is one frame
    }
    CharacterController* controller = nullptr;
};

TEST_F(PhysicsCharacterController, LandsOnTheGroundAndStopsAtWalls) {
    // Height 2 and radius 0.5 about its centre: the bottom starts 0.5 above the ground.
    EXPECT_EQ(controller->Move({0, -1, 0}), CharacterController::Below);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(controller->transform()->position().y, 1.f, 1e-3f);
    EXPECT_NEAR(controller->velocity().y, -0.5f / Time::deltaTime, 0.01f);

    const int flags = controller->Move({5, 0, 0});
    EXPECT_TRUE(flags & CharacterController::Sides);
    EXPECT_NEAR(controller->transform()->position().x, 2.f, 1e-3f);
    EXPECT_NEAR(controller->transform()->position().y, 1.f, 1e-3f);
    // Standing on the ground without moving still counts as grounded.
    controller->Move({0, 0, 0});
    EXPECT_TRUE(controller->isGrounded());

    // Sliding along the wall keeps the motion that does not go into it.
    controller->Move({1, 0, 2});
    EXPECT_NEAR(controller->transform()->position().x, 2.f, 1e-3f);
    EXPECT_NEAR(controller->transform()->position().z, 2.f, 1e-3f);

    // A motion that is not a number moves nothing.
    const Vector3 before = controller->transform()->position();
    EXPECT_EQ(controller->Move({std::nanf(""), 0, 1}), CharacterController::None);
    EXPECT_EQ(controller->transform()->position(), before);
    EXPECT_EQ(controller->velocity(), Vec3::zero);
}

TEST_F(PhysicsCharacterController, MovesFreelyThroughTriggersAndOpenAir) {
    BoxCollider* zone = AddBox("Zone", {0, 1.5f, 3}, {4, 4, 1});
    zone->set_isTrigger(true);
    EXPECT_EQ(controller->Move({0, 1, 3}), CharacterController::None);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_TRUE(Near(controller->transform()->position(), {0, 2.5f, 3}));
    // Its own capsule is a collider that rays find.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2.5f, -10}, Vec3::forward, hit, 100.f, LayerMask::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), controller);
    EXPECT_NEAR(hit.distance, 12.5f, 1e-3f);
}

enum class HeadCollider { None, OnTheSameObject, OnAChild };
struct WalkerCase {
    const char* name;
    HeadCollider head;
};
// Cases print by name in failure messages.
inline std::ostream& operator<<(std::ostream& out, const WalkerCase& c) { return out << c.name; }

class WalkersInTurn : public PhysicsCharacterController, public ::testing::WithParamInterface<WalkerCase> {};

// Characters that move one after another each see where the others now stand, and every
// collider they carry goes along with them.
TEST_P(WalkersInTurn, SeeEachOtherWhereTheyNowStand) {
    const WalkerCase& c = GetParam();
    auto* other = Place("Other", {-4, 1.5f, 0})->AddComponent<CharacterController>();
    // A head sphere of radius 0.3 centred 1.3 above the walker's centre, above its capsule.
    if (c.head == HeadCollider::OnTheSameObject) {
        auto* head = other->gameObject()->AddComponent<SphereCollider>();
        head->set_radius(0.3f);
        head->set_center({0, 1.3f, 0});
        head->set_isTrigger(true);
    }
    if (c.head == HeadCollider::OnAChild) AddSphere("Head", {-4, 2.8f, 0}, 0.3f, other->transform());
    for (int frame = 0; frame < 12; ++frame) {
        other->Move({0.3f, -0.1f, 0});
        controller->Move({-0.3f, -0.1f, 0});
    }
    const float otherX = other->transform()->position().x;
    EXPECT_NEAR(controller->transform()->position().x - otherX, 1.f, 0.02f);
    EXPECT_NEAR(otherX, -2.5f, 0.1f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({otherX, 10, 0}, Vec3::down, hit, 100.f, LayerMask::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    if (c.head == HeadCollider::None) {
        EXPECT_EQ(hit.collider.get(), other);
        EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
    } else {
        EXPECT_NE(hit.collider.get(), other);
        EXPECT_NEAR(hit.point.y, 2.6f, 1e-3f);
    }
    // Nothing of it is left where it started.
    EXPECT_TRUE(Physics::OverlapSphere({-4, 2, 0}, 0.5f).empty());
}

INSTANTIATE_TEST_SUITE_P(Heads, WalkersInTurn,
                         ::testing::Values(WalkerCase{"Bare", HeadCollider::None},
                                           WalkerCase{"HeadOnTheSameObject", HeadCollider::OnTheSameObject},
                                           WalkerCase{"HeadOnAChild", HeadCollider::OnAChild}),
                         [](const ::testing::TestParamInfo<WalkerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadeye::test
