// Queries see the scene as it is at the moment they run: colliders added, moved, resized,
// disabled, deactivated or destroyed before them count, even within the same frame.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/Physics.h"

namespace deadeye::test {
namespace {

class PhysicsSync : public PhysicsTest {
protected:
    // What a ray from the origin along +Z strikes first, or null.
    static Collider* Struck() {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.collider.get() : nullptr;
    }
};

TEST_F(PhysicsSync, MovedCollidersAreFoundWhereTheyNowAre) {
    BoxCollider* box = AddBox("Box", {0, 0, 5}, {1, 1, 1});
    BoxCollider* backstop = AddBox("Backstop", {0, 0, 50}, {10, 10, 1});
    EXPECT_EQ(Struck(), box);
    box->transform()->set_position({5, 0, 5});
    EXPECT_EQ(Struck(), backstop) << "moved away within the frame";
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 5}, 0.1f).size(), 1u);
    box->transform()->set_position({0, 0, 5});
    EXPECT_EQ(Struck(), box) << "moved back";

    // A collider on a child follows its parent.
    GameObject* rig = Place("Rig", {20, 0, 0});
    SphereCollider* ball = AddSphere("Ball", {20, 0, 3}, 0.5f, rig->transform());
    EXPECT_NE(Struck(), ball);
    rig->transform()->set_position({0, 0, 0});
    EXPECT_EQ(Struck(), ball);

    // So does a change of size.
    box->set_size({0.1f, 0.1f, 0.1f});
    box->transform()->set_position({0.3f, 0, 2});
    EXPECT_EQ(Struck(), ball);
    box->set_size({1, 1, 1});
    EXPECT_EQ(Struck(), box);
}

TEST_F(PhysicsSync, AColliderMovedFarFromAllOthersIsFoundThere) {
    // Enough colliders for a tree of many levels, then one leaves the area they cover.
    std::vector<SphereCollider*> grid;
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            grid.push_back(AddSphere("Post", {static_cast<float>(x) * 3.f, 0, static_cast<float>(z) * 3.f}, 0.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({21, 10, 21}, Vec3::down, hit));
    EXPECT_EQ(hit.collider.get(), grid[7 * 16 + 7]);
    for (int round = 0; round < 100; ++round) {
        // Far out, query, then back: the tree is refitted each time and rebuilt now and then.
        const Vector3 away{-200.f - static_cast<float>(round), 0, -200};
        grid[7 * 16 + 7]->transform()->set_position(away);
        ASSERT_TRUE(Physics::Raycast(away + Vector3(0, 10, 0), Vec3::down, hit)) << round;
        EXPECT_EQ(hit.collider.get(), grid[7 * 16 + 7]);
        EXPECT_FALSE(Physics::Raycast({21, 10, 21}, Vec3::down, hit)) << round;
        EXPECT_EQ(Physics::OverlapSphere(away, 0.1f).size(), 1u);
        grid[7 * 16 + 7]->transform()->set_position({21, 0, 21});
        ASSERT_TRUE(Physics::Raycast({21, 10, 21}, Vec3::down, hit)) << round;
    }
}

TEST_F(PhysicsSync, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    BoxCollider* first = AddBox("First", {0, 0, 5}, {1, 1, 1});
    BoxCollider* second = AddBox("Second", {0, 0, 10}, {1, 1, 1});
    BoxCollider* third = AddBox("Third", {0, 0, 15}, {1, 1, 1});

    first->set_enabled(false);
    EXPECT_EQ(Struck(), second);
    first->set_enabled(true);
    EXPECT_EQ(Struck(), first);

    first->gameObject()->SetActive(false);
    EXPECT_EQ(Struck(), second);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.f).empty());

    Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(Struck(), third);
    Object::Destroy(third);  // the component alone
    Step();
    EXPECT_EQ(Struck(), nullptr);

    first->gameObject()->SetActive(true);
    EXPECT_EQ(Struck(), first);
}

TEST_F(PhysicsSync, AColliderSentToANonFinitePlaceIsHitByNothingAndSpoilsNothing) {
    std::vector<BoxCollider*> row;
    for (int i = 0; i < 32; ++i) row.push_back(AddBox("Crate", {static_cast<float>(i) * 2.f, 0, 10}, {1, 1, 1}));
    row[5]->transform()->set_position({std::nanf(""), 0, 10});
    row[6]->transform()->set_position({Mathf::Infinity, 0, 10});
    RunFor(0.1);  // the simulation takes them in too
    for (int i = 0; i < 32; ++i) {
        const bool hit = Physics::Raycast({static_cast<float>(i) * 2.f, 0, 0}, Vec3::forward);
        EXPECT_EQ(hit, i != 5 && i != 6) << i;
    }
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1000.f).size(), 30u);
    row[5]->transform()->set_position({10, 0, 10});
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, Vec3::forward));
}

TEST_F(PhysicsSync, CollidersCreatedAtRunTimeAreHitAtOnce) {
    EXPECT_EQ(Struck(), nullptr);
    // Many at once, so the query tree has real depth.
    std::vector<BoxCollider*> row;
    for (int i = 0; i < 64; ++i) row.push_back(AddBox("Crate", {3.f + static_cast<float>(i), 0, 40}, {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Struck(), nullptr);
    CapsuleCollider* late = AddCapsule("Late", {0, 0, 20}, 0.4f, 2.f);
    EXPECT_EQ(Struck(), late);
    for (BoxCollider* crate : row) {
        RaycastHit hit;
        const Vector3 above = crate->transform()->position() + Vector3(0, 5, 0);
        ASSERT_TRUE(Physics::Raycast(above, Vec3::down, hit));
        EXPECT_EQ(hit.collider.get(), crate);
    }
}

}  // namespace
}  // namespace deadeye::test
