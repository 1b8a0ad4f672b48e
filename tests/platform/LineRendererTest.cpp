// Line renderers in the gathered frame: a strip of their width through their points,
// turned to face each camera that sees their layer.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/LineRenderer.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Places lines and one camera in a test world, steps it, and reads the vertices gathered for that
// camera's view. The tests check the geometry of the strips, which lines are left out, and how
// points are stored and moved into world space. Lines added in a test stay in its world, so later
// vertex counts include the earlier ones unless those draw nothing.
class LineRendererTest : public test::TestWorld {
protected:
    LineRendererTest() { Screen::SetResolution(1280, 720, false); }

    LineRenderer* AddLine(std::vector<Vector3> points, float width, int layer = 0) {
        GameObject* object = GameObject::Create("Line");
        object->set_layer(layer);
        auto* line = object->AddComponent<LineRenderer>();
        line->positions = std::move(points);
        line->width = width;
        line->set_color({1, 0, 0, 0.8f});
        return line;
    }
    // Steps first, so that changes made since the last call reach the gathered views. Expects a
    // single camera; the check does not stop the test, so the empty case is handled before
    // indexing.
    std::vector<EffectVertex> Strips() {
        Step();
        const auto views = FrameBuilder::Views();
        EXPECT_EQ(views.size(), 1u);
        return views.empty() ? std::vector<EffectVertex>{} : views[0].lines;
    }

    // Distance of a point from the line through a and b.
    static float OffLine(const Vector3& p, const Vector3& a, const Vector3& b) {
        // Takes away the part of the offset that runs along the line and measures the rest. For p
        // = (0, 0.1, 10) on the line from (-5, 0, 10) to (5, 0, 10), the offset is (5, 0.1, 0),
        // its part along the line is 5, and 0.1 remains. The two points must differ, or there is
        // no direction to normalize.
        const Vector3 along = glm::normalize(b - a);
        const Vector3 from = p - a;
        return glm::length(from - along * glm::dot(from, along));
    }
};

TEST_F(LineRendererTest, EachSegmentIsAStripOfItsWidthFacingTheCamera) {
    Camera* camera = GameObject::Create("View")->AddComponent<Camera>();
    camera->transform()->set_position({0, 0, -10});
    // The first segment lies square to the view; the second climbs and recedes, so its strip has
    // to turn differently to face the camera.
    const std::vector<Vector3> points{{-5, 0, 10}, {5, 0, 10}, {5, 4, 20}};
    AddLine(points, 0.2f);
    const auto strip = Strips();
    ASSERT_EQ(strip.size(), 12u) << "two triangles per segment";
    for (std::size_t segment = 0; segment < 2; ++segment) {
        const Vector3 a = points[segment], b = points[segment + 1];
        const Vector3 toCamera = camera->transform()->position() - (a + b) * 0.5f;
        // Vertices are grouped by segment: 0 to 5 belong to the first and 6 to 11 to the second.
        for (std::size_t i = segment * 6; i < segment * 6 + 6; ++i) {
            const Vector3 p = strip[i].position;
            EXPECT_NEAR(OffLine(p, a, b), 0.1f, 1e-4f) << "half the width from the segment";
            // The foot of the perpendicular from the vertex to the segment's line. From there to
            // the vertex is the strip's sideways direction, which must be at right angles to the
            // view from the segment's middle.
            const Vector3 nearest = a + glm::normalize(b - a) * glm::dot(p - a, glm::normalize(b - a));
            EXPECT_NEAR(glm::dot(p - nearest, toCamera), 0.f, 1e-3f) << "across the view, not towards the camera";
            EXPECT_EQ(strip[i].color, (Color{1, 0, 0, 0.8f}));
            EXPECT_EQ(strip[i].spot, Vector2(0.f)) << "solid across its width";
        }
    }
}

TEST_F(LineRendererTest, PointsInTheObjectsOwnSpaceFollowIt) {
    GameObject::Create("View")->AddComponent<Camera>();
    LineRenderer* line = AddLine({{0, 0, 0}, {0, 0, 1}}, 0.1f);
    line->useWorldSpace = false;
    line->transform()->set_position({0, 2, 10});
    line->transform()->set_localScale({1, 1, 5});
    // The far point (0, 0, 1) is stretched to (0, 0, 5) by the scale and then moved by (0, 2, 10)
    // to (0, 2, 15).
    EXPECT_EQ(line->WorldPositions(), (std::vector<Vector3>{{0, 2, 10}, {0, 2, 15}}));
    line->useWorldSpace = true;
    EXPECT_EQ(line->WorldPositions(), line->positions);
}

TEST_F(LineRendererTest, OnlyCamerasThatSeeItsLayerAndThatDoNotLookAlongItDrawIt) {
    constexpr int kHidden = 9;
    // The mask has every layer bit set except bit 9.
    GameObject::Create("View")->AddComponent<Camera>()->cullingMask = ~(1 << kHidden);
    AddLine({{-1, 0, 5}, {1, 0, 5}}, 0.1f, kHidden);
    EXPECT_TRUE(Strips().empty()) << "a layer the camera does not see";
    AddLine({{0, 0, 5}, {0, 0, 50}}, 0.1f);
    EXPECT_TRUE(Strips().empty()) << "seen end on, a strip has no width";
    LineRenderer* shown = AddLine({{-1, 0, 5}, {1, 0, 5}}, 0.1f);
    // The hidden and the end-on line are still in the world, so these six vertices, one segment's
    // worth, come from the new line alone.
    EXPECT_EQ(Strips().size(), 6u);
    shown->set_enabled(false);
    EXPECT_TRUE(Strips().empty()) << "a hidden renderer";
}

TEST_F(LineRendererTest, PointsAreSetByIndexWithinTheirCount) {
    LineRenderer* line = AddLine({}, 0.1f);
    // The points made by growing the count start at zero, as point 0 still shows below.
    line->set_positionCount(2);
    line->SetPosition(1, {1, 2, 3});
    // With two points the valid indices are 0 and 1. Setting index 2 changes nothing and is
    // logged, and the list does not grow; reading past the end gives a zero vector.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(line->positions, (std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}})) << "no point 2 to set";
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(7), Vector3(0.f));
    EXPECT_TRUE(Logged("no point 2 of 2"));
}

}  // namespace
}  // namespace deadeye
