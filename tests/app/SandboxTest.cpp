// The sandbox scene as a player meets it: a swipe turns the camera rig, the slider zooms,
// the button logs, the view opens with the wipe, and the rifle camera draws over the view.
#include <gtest/gtest.h>

#include <memory>

#include "app/sandbox/CameraRigTurner.h"
#include "app/sandbox/LogButton.h"
#include "platform/app/Screen.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "weapon/CameraCircleFade.h"

namespace deadeye {
namespace {

// Loads the Sandbox scene once for each test and plays it through a scripted input source: a test
// queues a swipe, slider value or click, steps some frames and reads the result from the scene's
// components. Rendering goes to a null device, so the views can be inspected without a window. The
// constructor steps one frame before it looks up the rig, camera and slider that the tests share.
class SandboxTest : public test::TestWorld {
protected:
    SandboxTest() {
        Screen::SetResolution(1280, 720, false);
        script = &InputSystem::For(world).UseSource<ScriptedInputSource>();
        world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
        std::vector<std::string> errors;
        // The result is kept for the tests, because a fatal assertion cannot be used in a
        // constructor.
        loaded = world.scenes().LoadNow("Sandbox", errors);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        Step();
        rig = FindObjectOfType<CameraRigTurner>();
        view = Camera::main();
        // Stays null when the slider is not found, so a test that uses it must assert it first.
        zoom = GameObject::Find("ZoomSlider") ? GameObject::Find("ZoomSlider")->GetComponent<Slider>() : nullptr;
    }

    ScriptedInputSource* script = nullptr;
    bool loaded = false;
    CameraRigTurner* rig = nullptr;
    Camera* view = nullptr;
    Slider* zoom = nullptr;
};

TEST_F(SandboxTest, ASwipeTurnsTheRigAndTiltsItWithinItsLimits) {
    ASSERT_TRUE(loaded);
    ASSERT_NE(rig, nullptr);
    const float yaw = rig->yaw();
    script->Swipe(100, 0, 4);
    Step(1.0 / 60, 5);
    EXPECT_NEAR(rig->yaw(), yaw + 100 * rig->degreesPerPixel, 1e-3f);
    // Compared as an angle difference, since Euler angles may come back a full turn away from the
    // rig's own count.
    EXPECT_NEAR(Mathf::DeltaAngle(rig->transform()->eulerAngles().y, rig->yaw()), 0.f, 1e-3f);
    script->Swipe(0, 5000, 2);
    Step(1.0 / 60, 3);
    // The smallest pitch is the highest look: tilting up makes the pitch smaller.
    EXPECT_FLOAT_EQ(rig->pitch(), rig->minPitch) << "dragging far up stops at the highest look";
    EXPECT_GT(view->transform()->forward().y, 0.f) << "and the camera looks up";
}

TEST_F(SandboxTest, TheSliderNarrowsTheFieldOfViewAndSlowsTheTurning) {
    ASSERT_NE(zoom, nullptr);
    EXPECT_FLOAT_EQ(view->fieldOfView, 60.f);
    script->SetSlider(*zoom, 1.f);
    Step(1.0 / 60, 2);
    // The slider's full value gives 8 degrees, its start 60.
    EXPECT_FLOAT_EQ(view->fieldOfView, 8.f);
    const float yaw = rig->yaw();
    script->Swipe(60, 0);
    Step(1.0 / 60, 2);
    // Turning slows in proportion to the field of view: at 8 degrees a swipe of 60 pixels turns
    // the rig as far as 8 pixels would at 60 degrees.
    EXPECT_NEAR(rig->yaw(), yaw + 60 * rig->degreesPerPixel * 8.f / 60.f, 1e-3f);
    script->SetSlider(*zoom, 0.5f);
    Step(1.0 / 60, 2);
    // The zoom is linear: halfway between 60 and 8 is 34.
    EXPECT_NEAR(view->fieldOfView, 34.f, 0.05f);
}

TEST_F(SandboxTest, TheButtonLogsALineForEachClick) {
    GameObject* buttonObject = GameObject::Find("LogButton");
    ASSERT_NE(buttonObject, nullptr);
    script->Click(*buttonObject->GetComponent<Button>());
    // Frames pass between the clicks so that they count as two; the number in the log line shows
    // that the button keeps count.
    Step(1.0 / 60, 2);
    script->Click(*buttonObject->GetComponent<Button>());
    Step(1.0 / 60, 2);
    EXPECT_TRUE(Logged("Sandbox button pressed (1)"));
    EXPECT_TRUE(Logged("Sandbox button pressed (2)"));
    EXPECT_EQ(rig->yaw(), 0.f) << "clicking the button does not turn the view";
}

TEST_F(SandboxTest, TheViewOpensWithTheWipe) {
    auto* wipe = view->GetComponent<CameraCircleFade>();
    ASSERT_NE(wipe, nullptr);
    // One frame has passed since loading, so the wipe is still nearly shut.
    EXPECT_LT(wipe->radius, 0.2f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(wipe->radius, 1.2f);
}

TEST_F(SandboxTest, TheRifleCameraDrawsOnlyTheRifleOverTheView) {
    const auto views = FrameBuilder::Views();
    ASSERT_EQ(views.size(), 2u);
    // The second view clears depth alone, which keeps the first view's colours and lets the rifle
    // cover them at whatever distance they lie.
    EXPECT_EQ(views[1].clearFlags, CameraClearFlags::Depth);
    const auto rifleParts = GameObject::Find("CameraRig")->transform()->Find("RifleCamera/Rifle")
                                ->gameObject()->GetComponentsInChildren<Renderer>();
    EXPECT_EQ(views[1].opaque.size(), rifleParts.size());
    EXPECT_GE(rifleParts.size(), 3u);
    EXPECT_GE(views[0].opaque.size(), 15u) << "ground, buildings and figures";
    // With the count above, this shows that the two views share out the active renderers, with
    // none drawn twice and none left out.
    EXPECT_EQ(views[0].opaque.size() + views[1].opaque.size(), Renderer::active().size());
}

}  // namespace
}  // namespace deadeye
