// Sphere and capsule casts: where a moving round volume first touches boxes, spheres and
// capsules, and which colliders the cast considers.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestScene.h"
#include "platform/content/LayerMask.h"
#include "platform/physics/Physics.h"

namespace deadeye::test {
namespace {

// Sweeps spheres and capsules through small scenes and compares the hit with values worked out by
// hand. A table of cases casts at one target at a time and checks distance, contact point and
// normal, using this comparison to allow for rounding. A separate test lines up three colliders
// and narrows the mask and trigger rule until each in turn is the nearest one allowed.
bool Close(const Vector3& a, const Vector3& b) { return Vec3::Distance(a, b) <= 2e-3f; }

// The fields after `hits` have defaults so that a miss can leave them out; a miss that needs its
// own reach has to fill in those before it.
struct CastCase {
    const char* name;
    ShapeKind target;
    Vector3 point1, point2;  // equal for a sphere cast
    float radius;
    Vector3 direction;
    bool hits;
    float distance = 0.f;
    Vector3 contact{0.f};
    Vector3 normal{0.f};
    float reach = 100.f;
};
// Lets the test framework print a failing case by its name instead of its raw bytes.
inline std::ostream& operator<<(std::ostream& out, const CastCase& c) { return out << c.name; }

// PhysicsTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CastGeometry : public PhysicsTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastGeometry, TouchesTheVolumeWhereGeometryPutsIt) {
    const CastCase& c = GetParam();
    // Each target sits at (0, 0, 5): a 2 x 2 x 2 box, a sphere of radius 1, or an upright
    // capsule of radius 0.5 and height 3.
    GameObject* object = Place("Target", {0, 0, 5});
    if (c.target == ShapeKind::Box) object->AddComponent<BoxCollider>()->set_size({2, 2, 2});
    if (c.target == ShapeKind::Sphere) object->AddComponent<SphereCollider>()->set_radius(1.f);
    if (c.target == ShapeKind::Capsule) {
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->set_radius(0.5f);
        capsule->set_height(3.f);
    }
    RaycastHit hit;
    // A capsule whose two end points coincide is a sphere, so equal points choose the sphere cast.
    const bool hits = c.point1 == c.point2
                          ? Physics::SphereCast(c.point1, c.radius, c.direction, hit, c.reach)
                          : Physics::CapsuleCast(c.point1, c.point2, c.radius, c.direction, hit, c.reach);
    ASSERT_EQ(hits, c.hits);
    // A miss has no collider, so the checks below would have nothing to read.
    if (!c.hits) return;
    EXPECT_EQ(hit.collider->gameObject(), object);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_TRUE(Close(hit.point, c.contact)) << hit.point.x << " " << hit.point.y << " " << hit.point.z;
    EXPECT_TRUE(Close(hit.normal, c.normal)) << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
}

// In the edge case the centre passes 0.3 above the edge at y = 1, z = 4. With radius 0.5 it
// touches 0.4 before it, at z = 3.6, and the normal is (0, 0.3, -0.4) / 0.5. The direction there
// has length 2, yet the distance is still in world units. The grazed sphere has radii adding to
// 1.5 and an offset of 1.2, so the centre stops 0.9 short of z = 5, at 4.1. A sphere starting at z
// = 3.7 already overlaps the box, and such a collider is not reported.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CastGeometry,
    ::testing::Values(
        CastCase{"SphereOntoBoxFace", ShapeKind::Box, {0, 0, 0}, {0, 0, 0}, 0.5f, {0, 0, 1}, true, 3.5f, {0, 0, 4}, {0, 0, -1}},
        // Passing just over the top, the sphere catches the box's front edge.
        CastCase{"SphereOntoBoxEdge", ShapeKind::Box, {0, 1.3f, 0}, {0, 1.3f, 0}, 0.5f, {0, 0, 2}, true, 3.6f, {0, 1, 4},
                 {0, 0.6f, -0.8f}},
        CastCase{"SpherePassesOverBox", ShapeKind::Box, {0, 1.51f, 0}, {0, 1.51f, 0}, 0.5f, {0, 0, 1}, false},
        CastCase{"SphereStopsShortOfBox", ShapeKind::Box, {0, 0, 0}, {0, 0, 0}, 0.5f, {0, 0, 1}, false, 0, {}, {}, 3.4f},
        CastCase{"SphereStartingAgainstBox", ShapeKind::Box, {0, 0, 3.7f}, {0, 0, 3.7f}, 0.5f, {0, 0, 1}, false},
        CastCase{"SphereGrazesSphere", ShapeKind::Sphere, {0, 1.2f, 0}, {0, 1.2f, 0}, 0.5f, {0, 0, 1}, true, 4.1f,
                 {0, 0.8f, 4.4f}, {0, 0.8f, -0.6f}},
        CastCase{"SphereOntoCapsuleTop", ShapeKind::Capsule, {0, 10, 5}, {0, 10, 5}, 0.5f, {0, -1, 0}, true, 8.f,
                 {0, 1.5f, 5}, {0, 1, 0}},
        CastCase{"CrosswiseCapsuleOntoSphere", ShapeKind::Sphere, {-1, 0, 0}, {1, 0, 0}, 0.25f, {0, 0, 1}, true, 3.75f,
                 {0, 0, 4}, {0, 0, -1}},
        // Tilted, its lower cap comes down on the box's top first.
        CastCase{"TiltedCapsuleOntoBoxTop", ShapeKind::Box, {0, 5, 4.5f}, {0, 6, 5.5f}, 0.5f, {0, -1, 0}, true, 3.5f,
                 {0, 1, 4.5f}, {0, 1, 0}},
        CastCase{"CapsulePassesBesideCapsule", ShapeKind::Capsule, {1.01f, -1, 0}, {1.01f, 1, 0}, 0.5f, {0, 0, 1}, false}),
    [](const ::testing::TestParamInfo<CastCase>& info) { return std::string(info.param.name); });

// Along +Z the near faces stand at z = 4 for the zone, 9.5 for the crate and 14.5 for the wall.
// The crate's side is at x = 0.3, inside the sphere's radius of 0.5 but off the centre line.
TEST_F(PhysicsTest, CastsTakeTheNearestColliderTheirMaskAndTriggerRuleAllow) {
    BoxCollider* zone = AddBox("Zone", {0, 0, 5}, {2, 2, 2});
    zone->set_isTrigger(true);
    BoxCollider* crate = AddBox("Crate", {0.8f, 0, 10}, {1, 1, 1});
    crate->gameObject()->set_layer(LayerMask::kIgnoreRaycastLayer);
    BoxCollider* wall = AddBox("Wall", {0, 0, 15}, {4, 4, 1});
    struct Case {
        unsigned mask;
        QueryTriggerInteraction triggers;
        const Collider* expected;
    };
    // Each row rules out one more collider: first none, then the trigger, then also the crate
    // through its layer, which the default mask leaves out.
    const Case cases[] = {
        {LayerMask::kEverything, QueryTriggerInteraction::Collide, zone},
        {LayerMask::kEverything, QueryTriggerInteraction::Ignore, crate},
        {LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, wall},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The sphere's width catches the crate beside its path.
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.f, c.mask, c.triggers));
        EXPECT_EQ(hit.collider.get(), c.expected) << hit.collider->gameObject()->name();
    }
    RaycastHit ray;
    // Same mask and trigger rule as the second case, so the width of the volume alone explains the
    // different hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, ray, 100.f, LayerMask::kEverything, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(ray.collider.get(), wall) << "a ray alone passes beside the crate";
}

}  // namespace
}  // namespace deadeye::test
