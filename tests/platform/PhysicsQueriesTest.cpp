// Ray casts and sphere overlaps: what they hit, in which order, and what they pass by.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include <nlohmann/json.hpp>

#include "platform/content/Instantiate.h"
#include "platform/content/LayerMask.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/reflect/LoadContext.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace deadeye::test {
namespace {

// Small scenes are built from a few colliders at hand-computed places, then queried with rays or
// spheres, and the collider, distance, point and normal are compared with plain geometry. Single
// situations are written as tests on this fixture, while shapes and overlaps run as tables of
// cases whose rows feed one parameterised test each. No test body steps the simulation between
// placing or changing a collider and querying it, so the queries themselves have to pick up the
// current transforms, layers and settings. Expected numbers depend on one another within a scene,
// so moving or resizing a collider means working out its distances again.
class PhysicsQueries : public PhysicsTest {};

TEST_F(PhysicsQueries, RayAtHeadHeightStrikesTheHeadBeforeTheBodyBehindIt) {
    // A character as the rifle sees it: a root with a body box whose back half lies behind
    // the head sphere, both below the root that holds the body.
    GameObject* character = Place("Soldier", {0, 0, 10});
    // The colliders sit on children that have no body of their own, so a hit has to find this one
    // by going up the hierarchy.
    auto* root = character->AddComponent<Rigidbody>();
    root->set_isKinematic(true);
    // Positions given to the helpers are world positions even under a parent. The box is 0.6 deep
    // around z = 10.3, so its front face is at z = 10, and it spans y 0.4 to 2.0, which puts it in
    // the path of the ray at 1.7 as well.
    BoxCollider* body = AddBox("Body", {0, 1.2f, 10.3f}, {0.6f, 1.6f, 0.6f}, character->transform());
    body->gameObject()->set_tag("Enemy");
    SphereCollider* head = AddSphere("Head", {0, 1.7f, 10.f}, 0.15f, character->transform());
    head->gameObject()->set_tag("Head");

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 1}, hit, 2000.f));
    EXPECT_EQ(hit.collider.get(), head);
    EXPECT_EQ(hit.collider->tag(), "Head");
    EXPECT_EQ(hit.transform.get(), head->transform());
    EXPECT_EQ(hit.rigidbody.get(), root);
    // The sphere's near side is at 10 - 0.15 = 9.85, just ahead of the box face at 10. That 0.15
    // is what decides the order of the two hits.
    EXPECT_NEAR(hit.distance, 9.85f, 1e-4f);
    EXPECT_TRUE(Near(hit.point, {0, 1.7f, 9.85f}));
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));

    const auto all = Physics::RaycastAll({0, 1.7f, 0}, {0, 0, 1}, 2000.f);
    // Both colliders lie on the ray, and the index checks below rely on the results being ordered
    // from near to far.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider.get(), head);
    EXPECT_EQ(all[1].collider.get(), body);
    EXPECT_NEAR(all[1].distance, 10.f, 1e-4f);

    // Below the head the same ray meets the body.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1.2f, 0}, {0, 0, 1}}, hit, 2000.f));
    EXPECT_EQ(hit.collider.get(), body);
}

// One row of the ray table. For a miss, distance and normal are left at zero, because the test
// returns before it reads them.
struct RayCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    ShapeKind kind;
    Vector3 eulerDegrees;  // of the collider's object
    Vector3 origin;
    Vector3 direction;
    bool hits;
    // In world units along the ray, not in multiples of direction: a direction of length 3 from y
    // = 10 down to a face at y = 1 still gives 9.
    float distance;
    Vector3 normal;
    // Short enough for a row to miss by range alone: from z = -96.5 the box face at z = 4 is 100.5
    // away.
    float reach = 100.f;
};
// Cases print by name in failure messages.
inline std::ostream& operator<<(std::ostream& out, const RayCase& c) { return out << c.name; }


// Each row of the table runs on a fresh fixture, so one row's target cannot stand in the way of
// another's ray.
class RayGeometry : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayGeometry, EntersTheVolumeWhereGeometryPutsIt) {
    const RayCase& c = GetParam();
    // Each volume sits at (0, 0, 5): a 2 x 2 x 2 box, a sphere of radius 1, or an upright
    // capsule of radius 0.5 and height 3.
    GameObject* object = Place("Target", {0, 0, 5});
    object->transform()->set_eulerAngles(c.eulerDegrees);
    if (c.kind == ShapeKind::Box) object->AddComponent<BoxCollider>()->set_size({2, 2, 2});
    if (c.kind == ShapeKind::Sphere) object->AddComponent<SphereCollider>()->set_radius(1.f);
    if (c.kind == ShapeKind::Capsule) {
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->set_radius(0.5f);
        capsule->set_height(3.f);
    }
    RaycastHit hit;
    // Asserted rather than expected, since the checks below have no meaning when a hit is missing.
    ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit, c.reach), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, c.normal));
    // The direction is normalised here because rows may give it any length, while the distance is
    // in world units.
    EXPECT_TRUE(Near(hit.point, c.origin + glm::normalize(c.direction) * c.distance));
}

// Half the diagonal of the box's 2 x 2 cross-section. Turned 45 degrees, its near edge is at z = 5
// - 1.414 = 3.586, and 0.1 to the side the face has receded by 0.1, which gives 5.1 - 1.414 =
// 3.686.
const float kDiagonal = std::sqrt(2.f);

// The off-centre sphere ray at height 0.6 meets the surface sqrt(1 - 0.36) = 0.8 before the
// centre, hence 4.2. A capsule's height includes its caps: height 3 and radius 0.5 leave cap
// centres at 1 above and below the middle and tips at 1.5. The ray at (0.45, 1.45) is inside the
// capsule's bounding box but 0.636 from the cap centre, more than the radius, so a test against
// the bounds alone would wrongly report a hit.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayGeometry,
    ::testing::Values(
        RayCase{"BoxFront", ShapeKind::Box, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, true, 4.f, {0, 0, -1}},
        RayCase{"BoxFromAboveUnnormalisedDirection", ShapeKind::Box, {0, 0, 0}, {0.5f, 10, 5}, {0, -3, 0}, true, 9.f, {0, 1, 0}},
        // Turned 45 degrees, the box shows an edge; just right of it the ray meets the face
        // that rises from the edge at 45 degrees.
        RayCase{"BoxTurnedOntoItsEdge", ShapeKind::Box, {0, 45, 0}, {0.1f, 0, 0}, {0, 0, 1}, true, 5.1f - kDiagonal,
                {0.7071f, 0, -0.7071f}},
        RayCase{"BoxPassedBeside", ShapeKind::Box, {0, 0, 0}, {1.01f, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"BoxBehindTheOrigin", ShapeKind::Box, {0, 0, 0}, {0, 0, 10}, {0, 0, 1}, false, 0, {}},
        RayCase{"BoxOutOfReach", ShapeKind::Box, {0, 0, 0}, {0, 0, -96.5f}, {0, 0, 1}, false, 0, {}},
        RayCase{"SphereFront", ShapeKind::Sphere, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, true, 4.f, {0, 0, -1}},
        RayCase{"SphereGrazedOffCentre", ShapeKind::Sphere, {0, 0, 0}, {0, 0.6f, 0}, {0, 0, 1}, true, 4.2f, {0, 0.6f, -0.8f}},
        RayCase{"SpherePassedAbove", ShapeKind::Sphere, {0, 0, 0}, {0, 1.01f, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"CapsuleSide", ShapeKind::Capsule, {0, 0, 0}, {0, 0.9f, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        RayCase{"CapsuleTopCap", ShapeKind::Capsule, {0, 0, 0}, {0, 10, 5}, {0, -1, 0}, true, 8.5f, {0, 1, 0}},
        RayCase{"CapsuleAboveItsTop", ShapeKind::Capsule, {0, 0, 0}, {0, 1.51f, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"CapsuleLaidAlongX", ShapeKind::Capsule, {0, 0, 90}, {-10, 0, 5}, {1, 0, 0}, true, 8.5f, {-1, 0, 0}},
        // Without a limit on the reach, the default for a ray cast.
        RayCase{"CapsulePassedBesideItsCapUnlimited", ShapeKind::Capsule, {0, 0, 0}, {0.45f, 1.45f, 0}, {0, 0, 1}, false, 0, {},
                Mathf::Infinity},
        RayCase{"CapsuleSideUnlimited", ShapeKind::Capsule, {0, 0, 0}, {0, 0.9f, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1},
                Mathf::Infinity}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// Shapes read from JSON have to survive both the building of the object and the copying of it, so
// the same rays are sent at the original and at its copy.
TEST_F(PhysicsQueries, CollidersTakeTheirShapeFromContentAndCopiesDoToo) {
    const auto node = nlohmann::json::parse(R"({
      "name": "Soldier", "position": [0, 0, 20],
      "components": [{"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 80}}],
      "children": [
        {"name": "Body",
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "center": [0, 0.75, 0]}}]},
        {"name": "Head", "position": [0, 1.7, 0],
         "components": [{"type": "SphereCollider", "fields": {"radius": 0.15}}]},
        {"name": "Alarm", "layer": "Ignore Raycast",
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 2, 6]}}]}]
    })");
    LoadContext context("soldier");
    ObjectBuilder builder(world, world.content(), context);
    GameObject* soldier = builder.Build(node, nullptr);
    context.RunDeferred();
    // Checked after the deferred work so that errors raised there count too. The message is
    // evaluated only on failure, when there is a first error to read.
    ASSERT_TRUE(context.ok()) << context.errors().front();
    world.Commit(soldier);
    // Ten units aside keeps the two apart: the triggers reach 3 to each side, so every query below
    // meets one character's colliders only.
    GameObject* copy = Instantiate(soldier, Vector3(10, 0, 20), Quat::identity);

    for (GameObject* character : {soldier, copy}) {
        const Vector3 at = character->transform()->position();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 1.7f, -10), Vec3::forward, hit));
        EXPECT_EQ(hit.collider->gameObject()->name(), "Head");
        EXPECT_NEAR(hit.distance, 9.85f, 1e-4f);
        EXPECT_EQ(hit.rigidbody.get(), character->GetComponent<Rigidbody>());
        // At this height the ray enters the trigger box 7 units out, before the body at 10 - 0.3 =
        // 9.7, so this also shows that the layer keeps the trigger out of ray casts.
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 0.5f, -10), Vec3::forward, hit));
        EXPECT_EQ(hit.collider->gameObject()->name(), "Body");
        EXPECT_NEAR(hit.distance, 9.7f, 1e-4f);
        // The body capsule ends at y = 1.5 and the head begins at 1.7 - 0.15 = 1.55, so 1.52 fits
        // the gap only if both sizes came through exactly.
        EXPECT_FALSE(Physics::Raycast(at + Vector3(0, 1.52f, -10), Vec3::forward, 20.f)) << "between body and head";
        // The trigger sits on "Ignore Raycast": overlaps on every layer find it, rays do not.
        const auto around = Physics::OverlapSphere(at + Vector3(2.5f, 0, 2.5f), 0.2f);
        // The centre is within the trigger's half size of 3 on both axes, but about 3.54 from the
        // body's axis, so nothing else can be found.
        ASSERT_EQ(around.size(), 1u);
        EXPECT_TRUE(around[0]->isTrigger());
    }
}

// A collider that contains the ray's origin is reported neither at distance zero nor where the ray
// leaves it.
TEST_F(PhysicsQueries, RayFromInsideAColliderPassesOutToTheNextOne) {
    // The view camera sits inside the player's own capsule; its shots must not stop there.
    AddCapsule("Player", {0, 1, 0}, 0.5f, 2.f);
    BoxCollider* wall = AddBox("Wall", {0, 1, 8}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), wall);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

TEST_F(PhysicsQueries, LayerMasksChooseWhatARaySees) {
    BoxCollider* near = AddBox("Near", {0, 0, 5}, {1, 1, 1});
    BoxCollider* far = AddBox("Far", {0, 0, 10}, {1, 1, 1});
    near->gameObject()->set_layer(LayerMask::NameToLayer("Ignore Raycast"));
    far->gameObject()->set_layer(LayerMask::NameToLayer("Water"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), far) << "the default mask skips Ignore Raycast";
    // A mask passed to the query replaces the default one, so the nearer box comes back into view.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, LayerMask::kEverything));
    EXPECT_EQ(hit.collider.get(), near);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, LayerMask::GetMask({"Ignore Raycast"})));
    EXPECT_EQ(hit.collider.get(), near);
    // Neither box is on these two layers at this point, so the ray passes through both.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, LayerMask::GetMask({"Default", "UI"})));

    // A layer changed on the object counts at once.
    far->gameObject()->set_layer(LayerMask::NameToLayer("UI"));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, LayerMask::GetMask({"UI"})));
}

TEST_F(PhysicsQueries, TriggersAreHitUnlessTheQueryOrTheSettingIgnoresThem) {
    BoxCollider* zone = AddBox("Zone", {0, 0, 5}, {2, 2, 2});
    zone->set_isTrigger(true);
    BoxCollider* wall = AddBox("Wall", {0, 0, 10}, {2, 2, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), zone);
    // The argument decides for this one query, while the calls without it follow the global
    // setting.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, LayerMask::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), wall);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f, LayerMask::kEverything, QueryTriggerInteraction::Ignore).size(), 0u);

    // With the setting off, a plain query passes through the zone, yet an explicit Collide still
    // finds it: the argument wins in both directions.
    Physics::set_queriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, LayerMask::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider.get(), zone);
}

TEST_F(PhysicsQueries, ACollidersOwnRayAndBoundsSeeOnlyItself) {
    BoxCollider* front = AddBox("Front", {0, 0, 5}, {2, 2, 2});
    CapsuleCollider* pole = AddCapsule("Pole", {0, 0, 10}, 0.5f, 4.f);
    pole->gameObject()->set_layer(LayerMask::kIgnoreRaycastLayer);
    // The centre is in local space and goes through the scale set next. The y scale is 1, so the
    // offset stays one unit.
    pole->set_center({0, 1, 0});
    pole->transform()->set_localScale({2, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(pole->Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f)) << "the box in front and the layer do not matter";
    EXPECT_EQ(hit.collider.get(), pole);
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f) << "the radius doubles with the scale across it";
    // The front face is at z = 4, just past the reach of 3.9.
    EXPECT_FALSE(front->Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
    // Radius 1 across, height 4 along, centred one unit up.
    EXPECT_TRUE(Near(pole->bounds().center, {0, 1, 10}));
    EXPECT_TRUE(Near(pole->bounds().size(), {2, 4, 2}));
    EXPECT_TRUE(Near(pole->ClosestPoint({5, 1, 10}), {1, 1, 10}));
    EXPECT_TRUE(Near(pole->ClosestPoint({0, 1.5f, 10}), {0, 1.5f, 10})) << "a point inside is its own nearest";
}

// Input that describes no usable ray gives a plain miss instead of an error or a chance hit.
TEST_F(PhysicsQueries, DegenerateRaysHitNothing) {
    AddBox("Box", {0, 0, 5}, {2, 2, 2});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.f));
    // Comparisons with NaN are false, so a check written as "distance greater than reach means
    // miss" would let this one through.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
    // The reach is inclusive: the face lies exactly 4 away and counts, while 3.99 falls short.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.99f));
}

// One row of the overlap table, placed relative to the turned wall so that its numbers can be read
// against the wall's half sizes of 10, 1 and 0.5.
struct OverlapCase {
    const char* name;
    Vector3 offset;  // along the wall, up, and out from its face, in world units
    float radius;
    bool finds;
};
// Cases print by name in failure messages.
inline std::ostream& operator<<(std::ostream& out, const OverlapCase& c) { return out << c.name; }


class OverlapGeometry : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapGeometry, FindsEveryVolumeThatReachesIntoTheSphere) {
    // A long wall, 20 along, 2 high and 1 thick, centred at the origin and turned 30 degrees.
    BoxCollider* wall = AddBox("Wall", {0, 0, 0}, {20, 2, 1});
    // Turned, the wall fills only a small part of its axis-aligned bounds, so a query that stopped
    // at those bounds would find it in the rows that expect nothing.
    wall->transform()->set_eulerAngles({0, 30, 0});
    const OverlapCase& c = GetParam();
    const Transform& t = *wall->transform();
    // The axes have unit length, so the offsets stay in world units whatever the turn.
    const Vector3 centre = t.right() * c.offset.x + t.up() * c.offset.y + t.forward() * c.offset.z;
    const auto found = Physics::OverlapSphere(centre, c.radius);
    if (c.finds) {
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], wall);
    } else {
        EXPECT_TRUE(found.empty());
    }
}

// The first row's centre is over 8 from the wall's centre but 1.4 - 0.5 = 0.9 from its face, so
// distance must be taken to the surface. In the last row the gaps are 0.6, 0.4 and 0.5, each below
// the radius of 0.8, yet together they make 0.88, so comparing axis by axis would wrongly find the
// wall.
INSTANTIATE_TEST_SUITE_P(
    Wall, OverlapGeometry,
    ::testing::Values(OverlapCase{"CentreFarOutsideButFaceWithin", {8, 0, 1.4f}, 1.f, true},
                      OverlapCase{"JustShortOfTheFace", {8, 0, 1.6f}, 1.f, false},
                      OverlapCase{"BeyondTheEndButReachingIt", {10.9f, 0, 0}, 1.f, true},
                      OverlapCase{"BeyondTheEnd", {11.1f, 0, 0}, 1.f, false},
                      OverlapCase{"SphereInsideTheWall", {3, 0, 0}, 0.1f, true},
                      // Past a corner the nearest point is the corner itself: 0.67 and 0.88 away.
                      OverlapCase{"NearTheCorner", {10.5f, 1.2f, 0.9f}, 0.8f, true},
                      OverlapCase{"OffTheCorner", {10.6f, 1.4f, 1.f}, 0.8f, false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, OverlapFindsSpheresAndCapsulesByTheirSurfaces) {
    SphereCollider* ball = AddSphere("Ball", {3, 0, 0}, 1.f);
    // The straight part reaches y = 2.75, above the query's 2.5, so the nearest point is on the
    // side and not on a cap.
    CapsuleCollider* pole = AddCapsule("Pole", {0, 0, 3}, 0.25f, 6.f);
    auto found = Physics::OverlapSphere({0, 2.5f, 0}, 2.8f);
    // The ball's nearest point is sqrt(9 + 6.25) - 1 = 2.905 away: out. The pole's axis
    // is 3 away, so its surface is 2.75 away: in.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], pole);
    // Now beyond the ball's 2.905 as well. The two radii bracket that distance closely enough to
    // catch a query that measures to centres or bounds.
    found = Physics::OverlapSphere({0, 2.5f, 0}, 2.95f);
    EXPECT_EQ(found.size(), 2u);
    // Looked up by search, so the test does not depend on the order of overlap results.
    EXPECT_NE(std::find(found.begin(), found.end(), ball), found.end());
}

}  // namespace
}  // namespace deadeye::test
