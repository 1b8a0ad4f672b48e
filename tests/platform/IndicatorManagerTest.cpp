// Off-screen indicators: the on-screen test and edge placement, a real camera's view, targets that
// go away, styles, and a projection handed in instead of a camera.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/camera/Camera.h"
#include "platform/kits/indicators/IndicatorManager.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Checks where an indicator is drawn for a target, first through the static Place with ready-made
// projected points, then through a manager in a test world. In the world tests a target is
// registered with AddIndicator, Step runs a frame, and the result is looked up by id in the
// manager's views. Views are therefore read only after a Step. The screen is 1280 by 720 with y
// pointing up, so its centre is (640, 360).
constexpr float kMargin = 40.f;
const Vector2 kScreen(1280.f, 720.f);

TEST(IndicatorPlacement, OnScreenTestAndEdgePositionForPointsAroundTheView) {
    struct Case {
        const char* what;
        // Pixels in x and y, depth in z; a negative depth lies behind the viewer.
        Vector3 projected;
        bool onScreen;
        Vector2 position;
        float angle;
    };
    // Angles are in degrees about the centre, 0 to the right and 90 up. An off-screen point is
    // pulled along its line from the centre onto a box 40 pixels inside the screen, 600 by 320
    // from centre to edge. The offset (1000, 1000) is scaled by the smaller of 0.6 and 0.32,
    // giving (960, 680). The on-screen test uses the full screen instead, so a point within the
    // margin or on the border keeps its own position.
    const std::vector<Case> cases = {
        {"inside", {100, 200, 10}, true, {100, 200}, std::atan2(200.f - 360.f, 100.f - 640.f) * Mathf::Rad2Deg},
        {"on the border counts as inside", {1280, 0, 5}, true, {1280, 0}, std::atan2(-360.f, 640.f) * Mathf::Rad2Deg},
        {"off to the right", {3000, 360, 10}, false, {1240, 360}, 0.f},
        {"off the top", {640, 5000, 10}, false, {640, 680}, 90.f},
        {"off the left and low", {-2000, 0, 10}, false, {40, 360 - 360 * 600.f / 2640.f}, -180.f + std::atan2(360.f, 2640.f) * Mathf::Rad2Deg},
        {"towards a corner meets the nearer edge", {640 + 1000, 360 + 1000, 10}, false, {640 + 320, 680}, 45.f},
        // Behind the viewer a perspective projection mirrors the point through the centre.
        {"behind, seen on the left", {300, 360, -10}, false, {1240, 360}, 0.f},
        {"straight behind points down", {640, 360, -10}, false, {640, 40}, -90.f},
        {"no usable projection points down", {NAN, 1, 1}, false, {640, 40}, -90.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IndicatorView view = IndicatorManager::Place(c.projected, kScreen, kMargin);
        EXPECT_EQ(view.onScreen, c.onScreen);
        EXPECT_NEAR(view.position.x, c.position.x, 0.01f);
        EXPECT_NEAR(view.position.y, c.position.y, 0.01f);
        EXPECT_NEAR(view.angle, c.angle, 0.01f);
    }
}

class IndicatorManagerTest : public test::TestWorld {
protected:
    IndicatorManagerTest() {
        Screen::width = 1280;
        Screen::height = 720;
        camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
        manager = world.CreateGameObject("Indicators")->AddComponent<IndicatorManager>();
        manager->camera = camera;
    }

    Transform* Target(const char* name, Vector3 position) {
        Transform* target = world.CreateGameObject(name)->transform();
        target->set_position(position);
        return target;
    }

    // Gives null when the id has no view. The pointer leads into the manager's own list, so look
    // it up again after a Step.
    const IndicatorView* ViewOf(int id) const {
        for (const IndicatorView& view : manager->views())
            if (view.id == id) return &view;
        return nullptr;
    }

    Camera* camera;
    IndicatorManager* manager;
};

TEST_F(IndicatorManagerTest, CameraViewDecidesOnScreenEdgeSideAndDistance) {
    const int ahead = manager->AddIndicator(Target("ahead", {0, 0, 20}));
    const int right = manager->AddIndicator(Target("far right", {200, 0, 20}));
    // Dividing -5 by a depth of -20 gives a positive result, so a bare projection would put this
    // target on the right. The check below that x is under 640 makes sure it is shown on its true
    // side, the left.
    const int behindLeft = manager->AddIndicator(Target("behind left", {-5, 0, -20}));
    Step();

    ASSERT_EQ(manager->views().size(), 3u);
    const IndicatorView* view = ViewOf(ahead);
    EXPECT_TRUE(view->onScreen);
    EXPECT_TRUE(view->visible);
    EXPECT_NEAR(view->position.x, 640.f, 0.5f);
    EXPECT_NEAR(view->position.y, 360.f, 0.5f);
    EXPECT_NEAR(view->distance, 20.f, 1e-3f);

    view = ViewOf(right);
    EXPECT_FALSE(view->onScreen);
    // The margin is taken from a default style, so the test follows a change of that default.
    EXPECT_NEAR(view->position.x, 1280.f - IndicatorStyle{}.edgeMargin, 0.5f);
    EXPECT_NEAR(view->angle, 0.f, 0.5f);

    view = ViewOf(behindLeft);
    EXPECT_FALSE(view->onScreen);
    EXPECT_LT(view->position.x, 640.f);
    EXPECT_NEAR(view->distance, std::sqrt(25.f + 400.f), 1e-3f);

    // Turning the camera round brings the one behind into view.
    camera->transform()->set_rotation(Quat::Euler(0, 180, 0));
    Step();
    EXPECT_TRUE(ViewOf(behindLeft)->onScreen);
    EXPECT_FALSE(ViewOf(ahead)->onScreen);
}

TEST_F(IndicatorManagerTest, IndicatorsOfDestroyedOrRemovedTargetsGoAway) {
    Transform* soldier = Target("soldier", {0, 0, 10});
    Transform* barrel = Target("barrel", {1, 0, 10});
    manager->AddIndicator(soldier);
    // A second indicator on the same target, raised by 1.2, which is why removing by target
    // reports 2 and this id is then unknown.
    const int second = manager->AddIndicator(soldier, 0, {0, 1.2f, 0});
    const int barrelId = manager->AddIndicator(barrel);
    EXPECT_TRUE(manager->HasIndicator(soldier));
    EXPECT_EQ(manager->RemoveIndicators(soldier), 2);
    EXPECT_FALSE(manager->HasIndicator(soldier));
    EXPECT_FALSE(manager->RemoveIndicator(second));

    const int again = manager->AddIndicator(soldier);
    Object::Destroy(barrel->gameObject());
    // Two steps, so the result does not depend on whether the destroyed target is noticed in the
    // same frame or the next.
    Step();
    Step();
    ASSERT_EQ(manager->views().size(), 1u);
    EXPECT_EQ(manager->views()[0].id, again);
    EXPECT_EQ(ViewOf(barrelId), nullptr);

    manager->RemoveAll();
    Step();
    EXPECT_TRUE(manager->views().empty());
    // A null target is refused with 0, so 0 can stand for no indicator.
    EXPECT_EQ(manager->AddIndicator(nullptr), 0);
}

TEST_F(IndicatorManagerTest, StylesDecideVisibilityAndMarginAndUnknownStylesFallBackToTheFirst) {
    IndicatorStyle offScreenOnly;
    offScreenOnly.showOnScreen = false;
    IndicatorStyle wideMargin;
    wideMargin.edgeMargin = 100.f;
    manager->styles = {offScreenOnly, wideMargin};

    const int hidden = manager->AddIndicator(Target("on screen", {0, 0, 10}), 0);
    const int wide = manager->AddIndicator(Target("off", {500, 0, 10}), 1);
    const int unknown = manager->AddIndicator(Target("unknown style", {0, 0, 10}), 9);
    Step();
    // Hiding keeps the view in the list and only clears its visible flag, so ViewOf still finds
    // it.
    EXPECT_FALSE(ViewOf(hidden)->visible);
    EXPECT_TRUE(ViewOf(wide)->visible);
    // 1280 less the second style's margin of 100.
    EXPECT_NEAR(ViewOf(wide)->position.x, 1180.f, 0.5f);
    // The view reports the style actually used, not the 9 that was asked for.
    EXPECT_EQ(ViewOf(unknown)->style, 0);
    // The "unknown style" in the message is the target's object name.
    EXPECT_TRUE(Logged("IndicatorManager: no style 9 for unknown style; using style 0"));
}

TEST_F(IndicatorManagerTest, HandedInProjectionReplacesTheCamera) {
    Transform* viewer = Target("viewer", {0, 0, 0});
    manager->SetProjection([](const Vector3& world) { return Vector3(world.x * 10.f, world.y * 10.f, world.z); },
                           Vector2(200.f, 100.f), viewer);
    // The offset is added before projecting: (15, 5, 3) becomes (15, 6, 3), which the function
    // maps to (150, 60), inside the 200 by 100 area handed in with it.
    const int id = manager->AddIndicator(Target("t", {15, 5, 3}), 0, {0, 1, 0});
    Step();
    const IndicatorView* view = ViewOf(id);
    EXPECT_TRUE(view->onScreen);
    EXPECT_NEAR(view->position.x, 150.f, 1e-3f);
    EXPECT_NEAR(view->position.y, 60.f, 1e-3f);
    // Measured from the viewer at the origin to the raised point, hence 6 squared and not 5
    // squared: the root of 270, about 16.4.
    EXPECT_NEAR(view->distance, std::sqrt(225.f + 36.f + 9.f), 1e-3f);
}

TEST_F(IndicatorManagerTest, WithoutAnyCameraThereIsNothingToPlace) {
    // The fixture's camera still exists but is neither assigned nor tagged, so it is not picked
    // up.
    manager->camera = nullptr;
    manager->AddIndicator(Target("t", {0, 0, 10}));
    Step();
    EXPECT_TRUE(manager->views().empty());
    // The tag alone makes the manager find the camera; its own camera field stays null.
    camera->gameObject()->set_tag("MainCamera");
    Step();
    EXPECT_EQ(manager->views().size(), 1u);
}

}  // namespace
}  // namespace deadeye
