// Cameras: screen and viewport conversions against known points and as round trips,
// agreement with the renderer's matrices, rays, the main camera and image effects.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/camera/Camera.h"
#include "platform/camera/ImageEffect.h"
#include "platform/camera/Material.h"
#include "platform/camera/RenderSettings.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Has a fixed size and draws nothing: it notes the shader name of each blit, or "copy" for a null
// material, so a test can read back which effects ran and in what order.
class RecordingPass : public ImageEffectPass {
public:
    int width() const override { return 320; }
    int height() const override { return 200; }
    void Blit(const Material* material) override { blits.push_back(material ? material->shaderName() : "copy"); }
    std::vector<std::string> blits;
};

class CircleWipe : public ImageEffect {
public:
    Material material{"Hidden/Circle"};
    void OnRenderImage(ImageEffectPass& pass) override { pass.Blit(&material); }
};

class CameraTest : public test::TestWorld {
protected:
    // The resolution is shared by the whole process. The pixel values in these tests assume 1920
    // by 1080, and the destructor sets another size so that later tests don't inherit this one.
    CameraTest() { Screen::SetResolution(1920, 1080, false); }
    ~CameraTest() override {
        Screen::SetResolution(1280, 720, false);
        RenderSettings::Reset();
    }
    // The default tag keeps a camera out of the search for the main camera unless a test asks for
    // it.
    Camera* MakeCamera(const Vector3& position, const Vector3& euler, const std::string& tag = "Untagged") {
        GameObject* object = GameObject::Create("cam");
        object->set_tag(tag);
        object->transform()->set_position(position);
        object->transform()->set_eulerAngles(euler);
        return object->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, KnownPointsLandWherePixelsSay) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera->fieldOfView = 90.f;  // half-height equals distance
    EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 10}), Vector3(960, 540, 10));
    // At depth 10 the view reaches 10 up and 10 * 1920 / 1080, about 17.8, to the right, so this
    // point sits on the top right corner, pixel (1920, 1080).
    const Vector3 topRight = camera->WorldToScreenPoint({10.f * 1920.f / 1080.f, 10.f, 10.f});
    EXPECT_NEAR(topRight.x, 1920.f, 1e-2);
    EXPECT_NEAR(topRight.y, 1080.f, 1e-2);
    // The same corner rule at depth 5, mirrored: 5 down and about 8.9 to the left gives viewport
    // (0, 0).
    const Vector3 bottomLeft = camera->WorldToViewportPoint({-5.f * 1920.f / 1080.f, -5.f, 5.f});
    EXPECT_NEAR(bottomLeft.x, 0.f, 1e-5);
    EXPECT_NEAR(bottomLeft.y, 0.f, 1e-5);

    camera->orthographic = true;
    camera->orthographicSize = 4.5f;
    // The orthographic size is half the view's height, so y = 4.5 touches the top edge at any
    // depth; z still reports the distance of 50.
    const Vector3 top = camera->WorldToScreenPoint({0, 4.5f, 50});
    EXPECT_NEAR(top.y, 1080.f, 1e-3);
    EXPECT_FLOAT_EQ(top.z, 50.f);

    // A camera turned to look down +X sees a point on +X in the middle of the screen.
    Camera* turned = MakeCamera({1, 2, 3}, {0, 90, 0});
    // The point is 11 - 1 = 10 units ahead along X at the camera's own height and Z, hence the
    // screen centre with depth 10.
    const Vector3 ahead = turned->WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(ahead.x, 960.f, 1e-2);
    EXPECT_NEAR(ahead.y, 540.f, 1e-2);
    EXPECT_NEAR(ahead.z, 10.f, 1e-4);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        Vector3 position, euler;
        bool orthographic;
        float fov;
    };
    // The cases cover a plain tilt, a narrow view with some roll, and an orthographic camera
    // looking straight down, where the pitch is at its limit of 90 degrees.
    const Case cameras[] = {
        {{0, 1.5f, 0}, {10, 30, 0}, false, 60},
        {{-20, 5, 40}, {-25, 200, 5}, false, 12},
        {{3, 3, 3}, {90, 0, 0}, true, 60},
    };
    const Vector3 points[] = {{0, 0, 5}, {12, -3, 40}, {-7, 9, 2}};
    for (const Case& c : cameras) {
        Camera* camera = MakeCamera(c.position, c.euler);
        camera->orthographic = c.orthographic;
        camera->fieldOfView = c.fov;
        for (const Vector3& local : points) {
            const Vector3 world = c.position + Quat::Euler(c.euler) * local;  // in front of the camera
            const Vector3 screen = camera->WorldToScreenPoint(world);
            // Screen z is the distance along the view axis, not the straight line to the point:
            // (12, -3, 40) gives 40, though it lies about 41.9 away.
            EXPECT_NEAR(screen.z, local.z, 1e-3);
            // The way back needs the z from the first conversion; x and y alone name a whole line
            // of world points.
            const Vector3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_NEAR(Vec3::Distance(back, world), 0.f, 1e-3) << "fov " << c.fov << " point " << local.x;
            const Vector3 viewport = camera->WorldToViewportPoint(world);
            EXPECT_NEAR(Vec3::Distance(camera->ViewportToWorldPoint(viewport), world), 0.f, 1e-3);
        }
    }
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheConversions) {
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera({2, 1, -4}, {15, -40, 0});
        camera->orthographic = orthographic;
        const Vector3 world{-3, 2, 6};
        const Vector4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * Vector4(world, 1.f);
        const Vector3 viewport = camera->WorldToViewportPoint(world);
        // After the division by w, clip coordinates run from -1 to 1, and halving and shifting
        // them gives the viewport's 0 to 1. The orthographic pass goes through the same formula.
        EXPECT_NEAR(0.5f + 0.5f * clip.x / clip.w, viewport.x, 1e-4);
        EXPECT_NEAR(0.5f + 0.5f * clip.y / clip.w, viewport.y, 1e-4);
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    Camera* camera = MakeCamera({0, 2, 0}, {0, 45, 0});
    const Ray centre = camera->ScreenPointToRay({960, 540, 0});
    // (960, 540) is the middle of the screen, so the ray runs along the camera's forward axis.
    // Only there is the origin's distance from the camera equal to the near plane distance; off
    // centre it is longer.
    EXPECT_NEAR(Vec3::Distance(centre.direction, camera->transform()->forward()), 0.f, 1e-5);
    EXPECT_NEAR(Vec3::Distance(centre.origin, camera->transform()->position()), camera->nearClipPlane, 1e-4);
    // Here z = 25 is a depth, while the ray below is asked for with z = 0. Both share one pixel,
    // so the line from the ray's origin to this point must have the ray's direction.
    const Vector3 target = camera->ScreenToWorldPoint({300, 800, 25});
    const Ray ray = camera->ScreenPointToRay({300, 800, 0});
    const Vector3 toTarget = Vec3::Normalized(target - ray.origin);
    EXPECT_NEAR(Vec3::Distance(toTarget, ray.direction), 0.f, 1e-4);

    camera->orthographic = true;
    // A pixel far from the centre is used because orthographic rays all run parallel to the
    // forward axis, where perspective rays would fan out.
    const Ray parallel = camera->ScreenPointToRay({100, 100, 0});
    EXPECT_NEAR(Vec3::Distance(parallel.direction, camera->transform()->forward()), 0.f, 1e-5);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The high depth must not help this camera, since it lacks the tag.
    other->depth = 5;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    second->depth = -1;
    EXPECT_EQ(Camera::main(), first);
    first->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The camera component stays enabled here; switching off its object is enough to rule it out.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    second->gameObject()->SetActive(true);
    first->set_enabled(true);
    // The list is sorted by rising depth and not by creation: second has -1, other has 5, and
    // first keeps the default between them. The untagged camera is listed too.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, first, other}));
}

TEST_F(CameraTest, EnabledImageEffectsRunInComponentOrder) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    auto* wipe = camera->gameObject()->AddComponent<CircleWipe>();
    // The disabled effect is put between the other two, so the test shows both that it is skipped
    // and that the rest keep their order.
    auto* off = camera->gameObject()->AddComponent<CircleWipe>();
    auto* tint = camera->gameObject()->AddComponent<CircleWipe>();
    // All three effects have the same type, so a different material is what tells this one apart
    // in the recorded blits.
    tint->material = Material("Tint");
    off->set_enabled(false);
    EXPECT_EQ(camera->imageEffects(), (std::vector<ImageEffect*>{wipe, tint}));
    RecordingPass pass;
    for (ImageEffect* effect : camera->imageEffects()) effect->OnRenderImage(pass);
    EXPECT_EQ(pass.blits, (std::vector<std::string>{"Hidden/Circle", "Tint"}));
}

TEST(MaterialTest, CopiesAreIndependentAndUnsetPropertiesReadZero) {
    Material base("Hidden/Circle");
    base.SetFloat("_Radius", 0.5f);
    // The copy is made after the radius is set, so it starts with that value; what is set on it
    // later must not reach the base.
    Material copy = base;
    copy.SetFloat("_Radius", 2.f);
    copy.SetInt(Material::kDepthTestMode, 8);
    EXPECT_FLOAT_EQ(base.GetFloat("_Radius"), 0.5f);
    EXPECT_FLOAT_EQ(copy.GetFloat("_Radius"), 2.f);
    EXPECT_FALSE(base.HasProperty(Material::kDepthTestMode));
    EXPECT_EQ(copy.GetInt(Material::kDepthTestMode), 8);
    // A property that was not set reads as zero and is not an error, so HasProperty is the way to
    // tell unset from zero.
    EXPECT_EQ(base.GetInt("_Missing"), 0);
}

}  // namespace
}  // namespace deadeye
