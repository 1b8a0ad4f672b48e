// Queries see the scene as it is at the moment they run: colliders added, moved, resized,
// disabled, deactivated or destroyed before them count, even within the same frame. The
// simulation sees every such change by its next step, however long the colliders were still.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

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


TEST_F(PhysicsSync, TheSimulationSeesStillCollidersChangeAfterLongRest) {
    // A ball comes to rest on a shelf hung below a rack, long enough for everything to be
    // still; then the shelf changes in one way or another.
    struct Scene {
        Transform* rack;
        BoxCollider* shelf;
        Transform* lift;  // a kinematic body standing beside the rack
        Rigidbody* ball;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        float restsAt;  // the ball's height at the end
    };
    const Case cases[] = {
        {"nothing changes", [](Scene&) {}, 2.5f},
        {"the rack moves aside", [](Scene& s) { s.rack->Translate({6, 0, 0}); }, 0.5f},
        {"the rack is squashed", [](Scene& s) { s.rack->set_localScale({1, 0.5f, 1}); }, 1.5f},
        {"the shelf is made thinner", [](Scene& s) { s.shelf->transform()->set_localScale({1, 0.2f, 1}); }, 2.3f},
        {"the shelf is switched off", [](Scene& s) { s.shelf->set_enabled(false); }, 0.5f},
        {"the shelf becomes a trigger", [](Scene& s) { s.shelf->set_isTrigger(true); }, 0.5f},
        {"the shelf is hung on the lift as it stands",
         [](Scene& s) { s.shelf->transform()->SetParent(s.lift, true); }, 2.5f},
        {"the shelf is hung on the lift and the lift goes down",
         [](Scene& s) {
             s.shelf->transform()->SetParent(s.lift, true);
             s.lift->Translate({0, -1, 0});
         },
         1.5f},
        {"the shelf is moved to the lift's own place",
         [](Scene& s) { s.shelf->transform()->SetParent(s.lift, false); }, 0.5f},
    };
    AddBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20.f;
        Scene scene;
        scene.rack = Place("Rack", {x, 0, 0})->transform();
        scene.shelf = AddBox("Shelf", {x, 1.75f, 0}, {2, 0.5f, 2}, scene.rack);
        scene.lift = Place("Lift", {x, 0, 8})->transform();
        scene.lift->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        SphereCollider* ball = AddSphere("Ball", {x, 3, 0}, 0.5f);
        scene.ball = ball->gameObject()->AddComponent<Rigidbody>();
        RunFor(5.0);
        ASSERT_NEAR(scene.ball->position().y, 2.5f, 0.05f);
        c.change(scene);
        RunFor(3.0);
        EXPECT_NEAR(scene.ball->position().y, c.restsAt, 0.05f);
        EXPECT_NEAR(scene.ball->position().x, x, 0.05f);
        for (GameObject* object : {scene.rack->gameObject(), scene.lift->gameObject(), ball->gameObject()})
            Object::Destroy(object);
        Step();
    }
}

}  // namespace
}  // namespace deadeye::test
