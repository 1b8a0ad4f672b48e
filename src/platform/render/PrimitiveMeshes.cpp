// Box, sphere, capsule, cylinder, plane and quad geometry.
//
// Round shapes are surfaces of revolution about the Y axis: a profile of (radius, height,
// outward normal) points is swept around in segments. A profile runs from the bottom
// centre up the outside to the top centre, which makes every triangle face outwards.
#include "platform/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>

namespace deadeye {

namespace {

constexpr int kSegments = 24;   // around the Y axis
constexpr int kArcSteps = 8;    // per quarter circle of a round profile

struct ProfilePoint {
    float radius;
    float height;
    Vector2 normal;  // (outward along the radius, along Y), unit length
};
using Profile = std::vector<ProfilePoint>;  // one smooth strip; hard edges start a new strip

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 &pa = mesh.vertices[a], &pb = mesh.vertices[b], &pc = mesh.vertices[c];
    if (pa == pb || pb == pc || pa == pc) return;  // collapsed at a pole
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// A flat rectangle centred on centre with edges u and v, facing cross(u, v).
void AddFace(Mesh& mesh, const Vector3& centre, const Vector3& u, const Vector3& v) {
    const Vector3 normal = glm::normalize(glm::cross(u, v));
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
        mesh.vertices.push_back(centre + u * (corner.x * 0.5f) + v * (corner.y * 0.5f));
        mesh.normals.push_back(normal);
    }
    AddTriangle(mesh, first, first + 1, first + 2);
    AddTriangle(mesh, first, first + 2, first + 3);
}

void Revolve(Mesh& mesh, const Profile& profile) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto columns = static_cast<std::uint32_t>(kSegments + 1);
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = 2.f * Mathf::PI * static_cast<float>(s) / kSegments;
            const float sine = s == kSegments ? 0.f : std::sin(angle), cosine = s == kSegments ? 1.f : std::cos(angle);
            mesh.vertices.push_back({p.radius * sine, p.height, p.radius * cosine});
            mesh.normals.push_back(glm::normalize(Vector3{p.normal.x * sine, p.normal.y, p.normal.x * cosine}));
        }
    for (std::uint32_t k = 0; k + 1 < profile.size(); ++k)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            const std::uint32_t a = first + k * columns + s, d = a + 1;
            const std::uint32_t b = a + columns, c = b + 1;
            AddTriangle(mesh, a, d, b);
            AddTriangle(mesh, b, d, c);
        }
}

// A quarter circle of the given radius around (0, centreHeight), from the angle `from` to
// `to` (radians; 0 points out along the radius, pi/2 straight up).
void AppendArc(Profile& profile, float radius, float centreHeight, float from, float to) {
    for (int i = 0; i <= kArcSteps; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / kArcSteps;
        Vector2 normal{std::cos(angle), std::sin(angle)};
        // At the poles cos(pi/2) is not quite 0; the pole must be one point for its
        // collapsed triangles to be left out.
        if (std::abs(normal.x) < 1e-6f) normal = {0.f, normal.y > 0 ? 1.f : -1.f};
        profile.push_back({radius * normal.x, centreHeight + radius * normal.y, normal});
    }
}

Mesh Box() {
    Mesh mesh;
    mesh.name = "Box";
    const Vector3 x = Vec3::right, y = Vec3::up, z = Vec3::forward;
    AddFace(mesh, x * 0.5f, y, z);
    AddFace(mesh, -x * 0.5f, z, y);
    AddFace(mesh, y * 0.5f, z, x);
    AddFace(mesh, -y * 0.5f, x, z);
    AddFace(mesh, z * 0.5f, x, y);
    AddFace(mesh, -z * 0.5f, y, x);
    mesh.EndPart();
    return mesh;
}

Mesh Sphere() {
    Mesh mesh;
    mesh.name = "Sphere";
    Profile profile;
    AppendArc(profile, 0.5f, 0.f, -Mathf::PI / 2, 0.f);
    profile.pop_back();  // the equator is the next arc's first point
    AppendArc(profile, 0.5f, 0.f, 0.f, Mathf::PI / 2);
    Revolve(mesh, profile);
    mesh.EndPart();
    return mesh;
}

Mesh Capsule() {
    Mesh mesh;
    mesh.name = "Capsule";
    Profile profile;
    AppendArc(profile, 0.5f, -0.5f, -Mathf::PI / 2, 0.f);
    AppendArc(profile, 0.5f, 0.5f, 0.f, Mathf::PI / 2);  // the straight side joins the two arcs
    Revolve(mesh, profile);
    mesh.EndPart();
    return mesh;
}

Mesh Cylinder() {
    Mesh mesh;
    mesh.name = "Cylinder";
    const Vector2 down{0.f, -1.f}, out{1.f, 0.f}, up{0.f, 1.f};
    // Two parts, so that the caps may take another material than the side (a barrel's lids,
    // a tyre's hub).
    Revolve(mesh, {{0.5f, -1.f, out}, {0.5f, 1.f, out}});
    mesh.EndPart();
    Revolve(mesh, {{0.f, -1.f, down}, {0.5f, -1.f, down}});
    Revolve(mesh, {{0.5f, 1.f, up}, {0.f, 1.f, up}});
    mesh.EndPart();
    return mesh;
}

Mesh Plane() {
    Mesh mesh;
    mesh.name = "Plane";
    AddFace(mesh, Vec3::zero, Vec3::forward * 10.f, Vec3::right * 10.f);
    mesh.EndPart();
    return mesh;
}

Mesh Quad() {
    Mesh mesh;
    mesh.name = "Quad";
    AddFace(mesh, Vec3::zero, Vec3::up, Vec3::right);
    mesh.EndPart();
    return mesh;
}

}  // namespace

const Mesh* PrimitiveMeshes::Get(PrimitiveType type) {
    static const std::array<Mesh, 6> meshes{Box(), Sphere(), Capsule(), Cylinder(), Plane(), Quad()};
    const auto index = static_cast<std::size_t>(type);
    return index < meshes.size() ? &meshes[index] : nullptr;
}

}  // namespace deadeye
