// The built-in shapes: the right size, closed where they should be, facing outwards.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/PrimitiveMeshes.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Checks the meshes that PrimitiveMeshes::Get returns against tables of expected bounds and
// volumes. Closed and flat shapes both run through the size and triangle test, while the closed
// ones also run through a volume test. A last test goes through MeshFilter to see that a shape
// value leads to the same shared mesh, or to null when it names none.
struct ShapeCase {
    PrimitiveType type;
    Vector3 low, high;
    // Stays 0 for the flat shapes, whose test never reads it.
    float volume;  // enclosed volume of the closed shapes
};

// GoogleTest finds this by argument type and uses it to show a failing parameter; otherwise it
// would print the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << "shape " << static_cast<int>(c.type); }

class RenderMeshTest : public ::testing::TestWithParam<ShapeCase> {};

constexpr float kPi = 3.14159265f;

// The capsule is 2 tall with radius 0.5: a cylinder of height 1 (about 0.785) plus two half
// spheres (about 0.524), or about 1.309.
const ShapeCase kClosedShapes[] = {
    {PrimitiveType::Box, Vector3(-0.5f), Vector3(0.5f), 1.f},
    {PrimitiveType::Sphere, Vector3(-0.5f), Vector3(0.5f), 4.f / 3.f * kPi * 0.125f},
    {PrimitiveType::Capsule, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, kPi * 0.25f + 4.f / 3.f * kPi * 0.125f},
    {PrimitiveType::Cylinder, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, kPi * 0.25f * 2.f},
};
const ShapeCase kFlatShapes[] = {
    {PrimitiveType::Plane, {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, 0.f},
    {PrimitiveType::Quad, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, 0.f},
};
INSTANTIATE_TEST_SUITE_P(Closed, RenderMeshTest, ::testing::ValuesIn(kClosedShapes));
INSTANTIATE_TEST_SUITE_P(Flat, RenderMeshTest, ::testing::ValuesIn(kFlatShapes));

// A TEST_P body runs for each parameter given to its suite, so the volume test needs a suite of
// its own to keep the flat shapes out.
class RenderClosedMeshTest : public RenderMeshTest {};
INSTANTIATE_TEST_SUITE_P(Closed, RenderClosedMeshTest, ::testing::ValuesIn(kClosedShapes));

TEST_P(RenderMeshTest, HasItsSizeAndWellFormedTriangles) {
    const ShapeCase& c = GetParam();
    const Mesh* mesh = PrimitiveMeshes::Get(c.type);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_FALSE(mesh->triangles.empty());
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh->boundsMin()[axis], c.low[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh->boundsMax()[axis], c.high[axis], 1e-5f) << "axis " << axis;
    }
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
    for (std::size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const auto a = mesh->triangles[i], b = mesh->triangles[i + 1], c3 = mesh->triangles[i + 2];
        // Must stop the test here, since the indices are used to read vertices and normals just
        // below.
        ASSERT_LT(std::max({a, b, c3}), mesh->vertices.size());
        const Vector3 face = glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c3] - mesh->vertices[a]);
        // The cross product's length is twice the triangle's area, so a value near zero means that
        // corners coincide or lie on one line.
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
        // Clockwise seen from the front (left-handed): the face's cross product runs with its normals.
        const Vector3 normals = mesh->normals[a] + mesh->normals[b] + mesh->normals[c3];
        EXPECT_GT(glm::dot(face, normals), 0.f) << "triangle " << i / 3 << " faces inwards";
    }
}

TEST_P(RenderClosedMeshTest, EnclosesItsVolumeWithOutwardNormals) {
    const ShapeCase& c = GetParam();
    const Mesh& mesh = *PrimitiveMeshes::Get(c.type);
    // Sum of signed tetrahedra from the origin: the enclosed volume, positive only when
    // every triangle faces outwards and the surface has no holes.
    double volume = 0;
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const Vector3 &a = mesh.vertices[mesh.triangles[i]], &b = mesh.vertices[mesh.triangles[i + 1]],
                      &d = mesh.vertices[mesh.triangles[i + 2]];
        volume += glm::dot(a, glm::cross(b, d)) / 6.0;
    }
    // Flat facets only approximate a curved surface, hence the 3% margin: about 0.016 for the
    // sphere's 0.524.
    EXPECT_NEAR(volume, c.volume, c.volume * 0.03);
    // These shapes are convex and centred on the origin, so an outward normal never points back
    // towards it.
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        EXPECT_GE(glm::dot(mesh.normals[i], mesh.vertices[i]), -1e-5f) << "normal of vertex " << i << " points inwards";
}

class RenderMeshFilterTest : public test::TestWorld {};

TEST_F(RenderMeshFilterTest, ShowsTheChosenShapeAndNothingForAValueThatNamesNone) {
    auto* filter = GameObject::Create("Shape")->AddComponent<MeshFilter>();
    filter->mesh = PrimitiveType::Capsule;
    EXPECT_EQ(filter->sharedMesh(), PrimitiveMeshes::Get(PrimitiveType::Capsule));
    EXPECT_EQ(filter->sharedMesh()->name, "Capsule");
    // A new shape that took one of these values would need this list changed.
    for (int unknown : {-1, 6, 42}) {
        filter->mesh = static_cast<PrimitiveType>(unknown);
        EXPECT_EQ(filter->sharedMesh(), nullptr) << unknown;
    }
}

}  // namespace
}  // namespace deadeye
