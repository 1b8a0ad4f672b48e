// What the renderer is handed each frame: cameras in depth order with the meshes on the
// layers they see, lighting and fog, full-screen effects, and the interface in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/app/Screen.h"
#include "platform/camera/ImageEffect.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Light.h"
#include "platform/kits/sequencer/ScreenFade.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneRenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Drives a real RenderSystem with a device that keeps a copy of what it is told to draw, so the
// tests can check gathered frames without a graphics backend. A test builds a scene from
// GameObjects, calls Frame() to step the world, and reads the newest copy; a scene change shows up
// in the frame gathered after it. Screen and RenderSettings are static state shared between tests,
// so the fixture sets them before each test. The fill test stands apart: it has no world and asks
// FrameBuilder for triangles directly. The interface tests reuse the fixture without adding a
// camera.
class RecordingDevice : public RenderDevice {
public:
    // Borrows the fixture's vector, because the device itself is handed over to the render system
    // and the test keeps no pointer to it. Draw may only run while that vector is alive.
    explicit RecordingDevice(std::vector<RenderFrame>& frames) : frames_(frames) {}
    // Copying lets a test hold one frame while later steps add more. Mesh and effect pointers
    // inside the copy still refer to the live objects, so compare them before the world is torn
    // down.
    void Draw(const RenderFrame& frame) override { frames_.push_back(frame); }

private:
    std::vector<RenderFrame>& frames_;
};

class TintEffect : public ImageEffect {
public:
    // RecordingDevice runs no effect passes, so the tests only look at which effect pointers reach
    // the frame and in what order.
    void OnRenderImage(ImageEffectPass& pass) override { pass.Blit(nullptr); }
};

class RenderFrameTest : public test::TestWorld {
protected:
    // Pixel expectations further down depend on this size: the middle of a 1280 x 720 screen is
    // 640, 360.
    RenderFrameTest() {
        Screen::SetResolution(1280, 720, false);
        // Fog and ambient light are static, so values written by an earlier test in the same
        // process would otherwise show up here.
        RenderSettings::Reset();
        world.AddSystem<RenderSystem>(std::make_unique<RecordingDevice>(frames));
    }
    ~RenderFrameTest() override { RenderSettings::Reset(); }

    // The default mask ~0 has each layer bit set, so a camera added without a mask sees whatever
    // layer a shape is on.
    Camera* AddCamera(const std::string& name, float depth, int cullingMask = ~0) {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->depth = depth;
        camera->cullingMask = cullingMask;
        return camera;
    }
    // The alpha of the colour decides which list the shape lands in: 1 goes to opaque, while 0.5
    // or 0.25 goes to transparent.
    MeshRenderer* AddShape(const std::string& name, PrimitiveType type, const Vector3& position, Color color = Color::white(),
                           int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->set_layer(layer);
        object->transform()->set_position(position);
        object->AddComponent<MeshFilter>()->mesh = type;
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->set_color(color);
        return renderer;
    }
    // Each call is one more engine frame, so calling it twice appends two entries. The step has to
    // draw at least once before back() is read, since back() on an empty vector is undefined.
    RenderFrame Frame() {
        Step();
        return frames.back();
    }

    std::vector<RenderFrame> frames;
};

// The cameras are created with depths 5, -1 and 2, so neither creation order nor its reverse gives
// the expected -1, 2, 5.
TEST_F(RenderFrameTest, CamerasDrawLowestDepthFirstAndOnlyWhileEnabled) {
    Camera* top = AddCamera("Top", 5);
    top->clearFlags = CameraClearFlags::Depth;
    Camera* bottom = AddCamera("Bottom", -1);
    bottom->clearFlags = CameraClearFlags::SolidColor;
    bottom->backgroundColor = {0.1f, 0.2f, 0.3f, 1.f};
    bottom->transform()->set_position({0, 2, -10});
    Camera* middle = AddCamera("Middle", 2);

    RenderFrame frame = Frame();
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 720);
    ASSERT_EQ(frame.cameras.size(), 3u);
    // Index 0 has to be Bottom: it alone was given a solid colour, this background and this
    // position.
    EXPECT_EQ(frame.cameras[0].clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(frame.cameras[0].background, bottom->backgroundColor);
    EXPECT_EQ(frame.cameras[0].position, Vector3(0, 2, -10));
    EXPECT_EQ(frame.cameras[0].view, bottom->worldToCameraMatrix());
    EXPECT_EQ(frame.cameras[0].projection, bottom->projectionMatrix());
    EXPECT_EQ(frame.cameras[2].clearFlags, CameraClearFlags::Depth);

    // The two ways to switch a camera off are covered together: disabling the component, and
    // deactivating the object that holds it.
    middle->set_enabled(false);
    top->gameObject()->SetActive(false);
    frame = Frame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].position, Vector3(0, 2, -10));
    // Frame() ran twice, so a count of 2 shows that three cameras, and then one, still share a
    // single Draw call per step.
    EXPECT_EQ(frames.size(), 2u) << "one gathered frame per engine frame";
}

// A renderer is seen when the bit for its layer is set in the camera's mask. Layer 10 is bit 1 <<
// 10 = 1024: View has that bit cleared and Rifle has nothing else set, so each shape appears for
// exactly one camera.
TEST_F(RenderFrameTest, EachCameraSeesTheRenderersOnItsLayers) {
    constexpr int kGun = 10;
    AddCamera("View", 0, ~(1 << kGun));
    AddCamera("Rifle", 1, 1 << kGun);
    // This local hides the fixture's world member for the rest of the test.
    MeshRenderer* world = AddShape("House", PrimitiveType::Box, {1, 2, 3}, {0.5f, 0.4f, 0.3f, 1.f});
    // Uneven scaling makes the model matrix comparison sensitive to scale as well as position.
    world->transform()->set_localScale({2, 4, 2});
    AddShape("Rifle", PrimitiveType::Cylinder, {0, 0, 1}, Color::black(), kGun);

    RenderFrame frame = Frame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    ASSERT_EQ(frame.cameras[0].opaque.size(), 1u);
    EXPECT_EQ(frame.cameras[0].opaque[0].mesh, PrimitiveMeshes::Get(PrimitiveType::Box));
    EXPECT_EQ(frame.cameras[0].opaque[0].model, world->transform()->localToWorldMatrix());
    EXPECT_EQ(frame.cameras[0].opaque[0].color, world->color());
    ASSERT_EQ(frame.cameras[1].opaque.size(), 1u);
    EXPECT_EQ(frame.cameras[1].opaque[0].mesh, PrimitiveMeshes::Get(PrimitiveType::Cylinder));
}

// Six ways to end up with nothing drawn or something drawn are set side by side, so one count of 1
// proves that five of them stay out.
TEST_F(RenderFrameTest, HiddenRenderersAndShapelessObjectsDrawNothing) {
    AddCamera("View", 0);
    MeshRenderer* shown = AddShape("Shown", PrimitiveType::Sphere, {0, 0, 5});
    MeshRenderer* hidden = AddShape("Hidden", PrimitiveType::Box, {0, 0, 6});
    hidden->set_enabled(false);
    MeshRenderer* inactive = AddShape("Inactive", PrimitiveType::Box, {0, 0, 7});
    inactive->gameObject()->SetActive(false);
    GameObject::Create("NoFilter")->AddComponent<MeshRenderer>();
    // 99 matches no shape, so the filter has no mesh to offer and the renderer must be skipped
    // rather than drawn with a null mesh.
    AddShape("NoSuchShape", static_cast<PrimitiveType>(99), {0, 0, 8});
    MeshRenderer* destroyed = AddShape("Destroyed", PrimitiveType::Box, {0, 0, 9});
    Object::Destroy(destroyed->gameObject());
    // An extra step lets the destruction finish before the frame under test is gathered.
    Step();

    RenderFrame frame = Frame();
    ASSERT_EQ(frame.cameras[0].opaque.size(), 1u);
    EXPECT_EQ(frame.cameras[0].opaque[0].mesh, shown->mesh());

    hidden->set_enabled(true);
    inactive->gameObject()->SetActive(true);
    // Shown, Hidden and Inactive make three. The renderer without a filter, the unknown shape and
    // the destroyed box must still be missing.
    EXPECT_EQ(Frame().cameras[0].opaque.size(), 3u) << "shown again once enabled and active";
}

// Blending mixes a surface with what is already drawn behind it, so the solid box must come first
// and the panes from back to front. The camera is left where it was created, and the panes sit at
// z 2, 20 and 8, giving the order 20, 8, 2. They are added in a different order so that sorting is
// really needed.
TEST_F(RenderFrameTest, SeeThroughSurfacesComeAfterTheSolidOnesFarthestFirst) {
    AddCamera("View", 0);
    AddShape("NearGlass", PrimitiveType::Quad, {0, 0, 2}, {1, 0, 0, 0.5f});
    AddShape("Solid", PrimitiveType::Box, {0, 0, 4});
    AddShape("FarGlass", PrimitiveType::Quad, {0, 0, 20}, {0, 1, 0, 0.5f});
    AddShape("MiddleGlass", PrimitiveType::Quad, {3, 0, 8}, {0, 0, 1, 0.25f});

    RenderFrame frame = Frame();
    ASSERT_EQ(frame.cameras[0].opaque.size(), 1u);
    ASSERT_EQ(frame.cameras[0].transparent.size(), 3u);
    // Each pane has one full colour channel, which identifies it: green is the far one, blue the
    // middle one and red the near one.
    EXPECT_EQ(frame.cameras[0].transparent[0].color.g, 1.f);
    EXPECT_EQ(frame.cameras[0].transparent[1].color.b, 1.f);
    EXPECT_EQ(frame.cameras[0].transparent[2].color.r, 1.f);
}

TEST_F(RenderFrameTest, TheFirstDirectionalLightLightsTheSceneWithTheContentsFogAndAmbient) {
    // The builder is called directly here, before any step, to pin down the result for a scene
    // with no lights.
    EXPECT_EQ(FrameBuilder::Lighting().lightColor, Color::black()) << "no light, no direct light";
    // Created ahead of the sun, so the test fails if the first light of any type is taken.
    auto* point = GameObject::Create("Bulb")->AddComponent<Light>();
    point->type = LightType::Point;
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform()->set_rotation(Quat::Euler(90, 0, 0));
    auto* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = {1.f, 0.5f, 0.25f, 1.f};
    sun->intensity = 2.f;
    auto* moon = GameObject::Create("Moon")->AddComponent<Light>();
    moon->type = LightType::Directional;
    moon->color = {0.1f, 0.1f, 0.1f, 1.f};

    auto* settings = GameObject::Create("Atmosphere")->AddComponent<SceneRenderSettings>();
    settings->fog = true;
    settings->fogMode = FogMode::Linear;
    settings->fogStartDistance = 5;
    settings->fogEndDistance = 50;
    settings->fogColor = {0.7f, 0.8f, 0.9f, 1.f};
    settings->ambientLight = {0.3f, 0.3f, 0.4f, 1.f};
    // The component was added to an active object, so its values were set after it was enabled.
    // Apply() writes them again; without it the static settings would not carry the fog and
    // ambient set above.
    settings->Apply();

    const SceneLighting lighting = Frame().lighting;
    EXPECT_NEAR(lighting.lightDirection.y, -1.f, 1e-5f) << "a sun pitched 90 degrees shines straight down";
    // Intensity is multiplied into the colour channels but not into alpha: (1, 0.5, 0.25) times 2
    // gives (2, 1, 0.5), and alpha stays 1.
    EXPECT_EQ(lighting.lightColor, (Color{2.f, 1.f, 0.5f, 1.f}));
    EXPECT_EQ(lighting.ambient, settings->ambientLight);
    EXPECT_TRUE(lighting.fog);
    EXPECT_EQ(lighting.fogMode, FogMode::Linear);
    EXPECT_EQ(lighting.fogStart, 5.f);
    EXPECT_EQ(lighting.fogEnd, 50.f);
    EXPECT_EQ(lighting.fogColor, settings->fogColor);

    sun->set_enabled(false);
    // The moon's intensity was never set, so this equality also relies on a new light having an
    // intensity of 1.
    EXPECT_EQ(Frame().lighting.lightColor, moon->color) << "the next directional light takes over";
}

TEST_F(RenderFrameTest, SceneRenderSettingsWriteTheirValuesWhenEnabled) {
    GameObject* holder = GameObject::Create("Atmosphere");
    // Deactivating the object before adding the component gives the test time to fill in the
    // fields before they are written.
    holder->SetActive(false);
    auto* settings = holder->AddComponent<SceneRenderSettings>();
    settings->fog = true;
    settings->fogDensity = 0.05f;
    // Holds only because the fixture's constructor reset the static settings.
    EXPECT_FALSE(RenderSettings::fog) << "nothing written while inactive";
    holder->SetActive(true);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogDensity, 0.05f);
}

// The three effects share one type, so only their addresses tell them apart. Disabling the middle
// one checks that it is dropped and that the other two keep their order.
TEST_F(RenderFrameTest, ACamerasEnabledEffectsRideAlongInComponentOrder) {
    Camera* camera = AddCamera("View", 0);
    auto* first = camera->gameObject()->AddComponent<TintEffect>();
    auto* off = camera->gameObject()->AddComponent<TintEffect>();
    auto* second = camera->gameObject()->AddComponent<TintEffect>();
    off->set_enabled(false);
    // A second camera with no effects shows that the list belongs to one camera and is not carried
    // over to the next.
    AddCamera("Plain", 1);
    RenderFrame frame = Frame();
    EXPECT_EQ(frame.cameras[0].effects, (std::vector<ImageEffect*>{first, second}));
    EXPECT_TRUE(frame.cameras[1].effects.empty());
}

// --- the interface ---

float Area(const std::vector<Vector2>& triangles) {
    float area = 0;
    // Testing i + 2 against the size skips an incomplete last triple and avoids unsigned
    // wrap-around on an empty list, for which the area is 0.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i + 1] - triangles[i], b = triangles[i + 2] - triangles[i];
        // Half the cross product of two edges is the triangle's area. Taking the absolute value
        // accepts either winding, and overlapping triangles count twice, so a fill that overlaps
        // itself fails the area check.
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

// Tells whether a point lies in at least one triangle, checking which side of the three edges it
// is on.
bool Covers(const std::vector<Vector2>& triangles, const Vector2& p) {
    auto side = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const float d1 = side(triangles[i], triangles[i + 1], p), d2 = side(triangles[i + 1], triangles[i + 2], p),
                    d3 = side(triangles[i + 2], triangles[i], p);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
        // Inside, the three values never have opposite signs, whichever way the triangle winds. A
        // zero means the point is on an edge line, so border points count as covered; the sample
        // points should keep clear of the fill's edge.
        if (!(negative && positive)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method, as the case names show: 0 is left for Horizontal, the
    // bottom for Vertical, Radial360 and Radial180, and the bottom left corner for Radial90.
    int origin;
    bool clockwise;
    float amount;
    float area;       // share of the rectangle
    // Here y grows upwards, so 0.2 is near the bottom and 0.8 near the top.
    Vector2 inside;   // points of a unit square at the origin
    Vector2 outside;
};

// Area alone would pass a fill of the right size in the wrong place, so each case also names a
// point that must be covered and one that must not. For example, a clockwise quarter of Radial360
// from the bottom sweeps from straight down towards the left. It fills the lower left quarter,
// which contains (0.2, 0.2) but not (0.8, 0.2).
TEST(RenderFillTest, AFilledImageShowsThePartItsMethodOriginAndAmountSay) {
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0.1f, 0.5f}, {0.3f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {0.9f, 0.5f}, {0.7f, 0.5f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.1f, 0.1f, {0.5f, 0.95f}, {0.5f, 0.85f}},
        {"radial 360 from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {"radial 360 from the bottom, anticlockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {"radial 360 from the top, clockwise, most", FillMethod::Radial360, 2, true, 0.75f, 0.75f, {0.9f, 0.1f}, {0.2f, 0.8f}},
        {"radial 360 from the left, clockwise, an eighth", FillMethod::Radial360, 3, true, 0.125f, 0.125f, {0.05f, 0.6f}, {0.05f, 0.4f}},
        {"radial 180 from the bottom, clockwise", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"radial 180 from the left, anticlockwise", FillMethod::Radial180, 1, false, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"radial 90 from the bottom left, clockwise", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.1f, 0.9f}, {0.9f, 0.1f}},
        {"radial 90 from the top right, anticlockwise", FillMethod::Radial90, 2, false, 0.5f, 0.5f, {0.1f, 0.9f}, {0.9f, 0.1f}},
        {"radial 360 full", FillMethod::Radial360, 0, true, 1.f, 1.f, {0.01f, 0.01f}, {2.f, 2.f}},
    };
    // The corner is away from the origin and x differs from y, so a fill that forgets the offset
    // or swaps the axes misses its sample points.
    const Rect square{10.f, 20.f, 100.f, 100.f};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto triangles = FrameBuilder::FillTriangles(square, c.method, c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(Area(triangles) / (100.f * 100.f), c.area, 1e-3f);
        // Maps a unit point into the square: (0.2, 0.2) becomes (10 + 20, 20 + 20) = (30, 40).
        EXPECT_TRUE(Covers(triangles, square.min() + c.inside * 100.f));
        EXPECT_FALSE(Covers(triangles, square.min() + c.outside * 100.f));
    }
    // Zero must yield no triangles at all, not zero-area ones, so that nothing is passed on to
    // draw.
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Radial360, FillMethod::Radial90})
        EXPECT_TRUE(FrameBuilder::FillTriangles(square, method, 0, true, 0.f).empty()) << "nothing shows at zero";
}

class RenderInterfaceTest : public RenderFrameTest {
protected:
    // Anchors and pivot keep their defaults, which the expectations below take as centred: a
    // position of 0, 0 puts the element's middle on its parent's middle. Position and size are in
    // canvas units, before any scaler is applied.
    GameObject* AddElement(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* object = GameObject::Create(name, parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->set_anchoredPosition(position);
        rect->set_sizeDelta(size);
        return object;
    }
    Canvas* AddCanvas(const std::string& name, int sortingOrder) {
        auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // Box around a shape's triangles, independent of how the rectangle was split. The item must
    // hold a UiShape, or std::get throws, and must have at least one point, because front() is
    // read before the loop.
    static Rect Bounds(const UiDrawItem& item) {
        const auto& points = std::get<UiShape>(item.content).triangles;
        Vector2 low = points.front(), high = points.front();
        for (const Vector2& p : points) low = glm::min(low, p), high = glm::max(high, p);
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
};

// Front is created first but has the higher sorting order, so its panel must come last. Inside the
// back canvas a parent precedes its child, which puts the child on top. The three expected colours
// are therefore green, yellow and red.
TEST_F(RenderInterfaceTest, ImagesDrawInPixelsCanvasByCanvasInSortingOrderThenTreeOrder) {
    Canvas* front = AddCanvas("Front", 5);
    Canvas* back = AddCanvas("Back", -2);
    auto* scaler = back->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.f;
    AddElement("FrontPanel", front->transform(), {0, 0}, {100, 50})->AddComponent<Image>()->color = Color::red();
    GameObject* panel = AddElement("BackPanel", back->transform(), {10, 20}, {100, 50});
    panel->AddComponent<Image>()->color = Color::green();
    AddElement("OnPanel", panel->transform(), {0, 0}, {10, 10})->AddComponent<Image>()->color = Color::yellow();
    // The alpha is 0, so the image would leave no mark even though it is enabled and large.
    AddElement("Catcher", back->transform(), {0, 0}, {500, 500})->AddComponent<Image>()->color = Color::clear();
    AddElement("Hidden", back->transform(), {0, 0}, {500, 500})->AddComponent<Image>()->set_enabled(false);
    AddElement("Inactive", back->transform(), {0, 0}, {500, 500})->AddComponent<Image>();
    GameObject::Find("Inactive")->SetActive(false);

    const auto items = Frame().interface;
    ASSERT_EQ(items.size(), 3u) << "transparent, disabled and inactive images draw nothing";
    EXPECT_EQ(std::get<UiShape>(items[0].content).color, Color::green());
    EXPECT_EQ(std::get<UiShape>(items[1].content).color, Color::yellow());
    EXPECT_EQ(std::get<UiShape>(items[2].content).color, Color::red());
    // The back canvas doubles its units: a 100 x 50 panel 10, 20 off the centre.
    EXPECT_EQ(Bounds(items[0]), (Rect{640 + 20 - 100, 360 + 40 - 50, 200, 100}));
    // This canvas has no scaler, so units are pixels: 640 - 50 = 590 and 360 - 25 = 335.
    EXPECT_EQ(Bounds(items[2]), (Rect{590, 335, 100, 50}));
    // With no mask above it, an item's clip is the whole screen.
    EXPECT_EQ(items[0].clip, (Rect{0, 0, 1280, 720}));
}

// The viewport spans x 540 to 740 and y 310 to 410; the inner mask spans x 590 to 690 and y 160 to
// 560. Their overlap is x 590 to 690 and y 310 to 410, which is the expected 100 x 100 clip.
TEST_F(RenderInterfaceTest, AMaskClipsEverythingBelowItToItsRectangle) {
    Canvas* canvas = AddCanvas("Canvas", 0);
    GameObject* viewport = AddElement("Viewport", canvas->transform(), {0, 0}, {200, 100});
    viewport->AddComponent<RectMask2D>();
    GameObject* inner = AddElement("Inner", viewport->transform(), {0, 0}, {100, 400});
    inner->AddComponent<RectMask2D>();
    // Its middle is at y 510, so it covers 490 to 530 and lies wholly above the overlap. It is
    // still gathered: the clip travels with the item, and items outside it are not dropped here.
    AddElement("Item", inner->transform(), {0, 150}, {80, 40})->AddComponent<Image>();
    AddElement("Outside", canvas->transform(), {300, 0}, {50, 50})->AddComponent<Image>();

    const auto items = Frame().interface;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].clip, (Rect{590, 310, 100, 100})) << "the overlap of both masks";
    EXPECT_EQ(items[1].clip, (Rect{0, 0, 1280, 720}));
}

TEST_F(RenderInterfaceTest, LabelsCarryTheirStyledRunsWithSizesInPixels) {
    Canvas* canvas = AddCanvas("Canvas", 0);
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.5f;
    auto* label = AddElement("Label", canvas->transform(), {0, 0}, {300, 40})->AddComponent<Text>();
    // The tags split the text into three runs: the words before them, 300, and the words after.
    // The nested tags add up, so the middle run is both red and bold.
    label->text = "Pay <color=#ff0000><b>300</b></color> cash";
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    auto* empty = AddElement("Empty", canvas->transform(), {0, 0}, {300, 40})->AddComponent<Text>();
    empty->text = "";

    const auto items = Frame().interface;
    ASSERT_EQ(items.size(), 1u) << "an empty label draws nothing";
    const auto& text = std::get<UiText>(items[0].content);
    EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
    // At scale 1.5 the 300 x 40 label becomes 450 x 60, so half its size, 225 and 30, is taken off
    // the screen's middle.
    EXPECT_EQ(text.rect, (Rect{640 - 225, 360 - 30, 450, 60}));
    ASSERT_EQ(text.runs.size(), 3u);
    EXPECT_EQ(text.runs[1].text, "300");
    EXPECT_EQ(text.runs[1].style.color, Color::red());
    EXPECT_TRUE(text.runs[1].style.bold);
    // 20 x 1.5 = 30, and the scaling must reach the plain runs as well as the tagged one.
    for (const TextRun& run : text.runs) EXPECT_EQ(run.style.size, 30);
}

TEST_F(RenderInterfaceTest, TheScreenFadeCoversTheWholeFrameInterfaceIncluded) {
    // A high sorting order makes it clear that the fade goes above the canvases whatever their
    // order.
    Canvas* canvas = AddCanvas("Canvas", 100);
    AddElement("Panel", canvas->transform(), {0, 0}, {100, 100})->AddComponent<Image>();
    EXPECT_EQ(Frame().interface.size(), 1u);
    // Fully transparent, so no item should be added; the half-opaque overlay below must add one.
    ScreenFade::Get().set_overlay({0.f, 0.f, 0.f, 0.f});
    EXPECT_EQ(Frame().interface.size(), 1u) << "a clear fade draws nothing";
    ScreenFade::Get().set_overlay({0.f, 0.f, 0.f, 0.5f});
    const auto items = Frame().interface;
    // The fade is the last item, so it is drawn over the panel.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::get<UiShape>(items[1].content).color, (Color{0.f, 0.f, 0.f, 0.5f}));
    EXPECT_EQ(Bounds(items[1]), (Rect{0, 0, 1280, 720}));
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

// A name made of plain path parts becomes a .png path below the content's sprites folder. A name
// with a parent step, a leading slash or a doubled slash gets no picture, but the image is still
// drawn as a plain shape.
TEST_F(RenderInterfaceTest, ASpriteIsItsPictureFromTheContentsSpriteFolderStretchedOverTheImage) {
    Canvas* canvas = AddCanvas("Canvas", 0);
    struct Case {
        const char* sprite;
        bool drawnAsPicture;
    };
    for (const Case& c : {Case{"lock", true}, Case{"icons/play", true}, Case{"../secrets", false}, Case{"/etc/lock", false},
                          Case{"a//b", false}, Case{"", false}}) {
        GameObject* object = AddElement(c.sprite, canvas->transform(), {0, 0}, {100, 50});
        object->AddComponent<Image>()->sprite = c.sprite;
        const auto items = Frame().interface;
        // Holds for the refused names too: a bad sprite name loses the picture, not the item.
        ASSERT_EQ(items.size(), 1u) << c.sprite;
        const UiShape& shape = std::get<UiShape>(items[0].content);
        EXPECT_EQ(shape.sprite.empty(), !c.drawnAsPicture) << c.sprite;
        if (c.drawnAsPicture) {
            // A name may include a subfolder: icons/play becomes sprites/icons/play.png under the
            // content root.
            EXPECT_EQ(shape.sprite, (world.content().root() / "sprites" / (std::string(c.sprite) + ".png")).string());
            // Texture coordinates run parallel to the triangle corners, one for each, and the loop
            // below relies on it.
            ASSERT_EQ(shape.uvs.size(), shape.triangles.size());
            for (std::size_t i = 0; i < shape.uvs.size(); ++i) {
                // The rectangle's bottom-left corner is the picture's bottom-left, (0, 1).
                const Vector2 expected((shape.triangles[i].x - 590) / 100, 1 - (shape.triangles[i].y - 335) / 50);
                // The image spans 590 to 690 and 335 to 385. Its top right corner (690, 385) gives
                // (1, 0), so v runs downwards while the screen's y runs upwards.
                EXPECT_FLOAT_EQ(shape.uvs[i].x, expected.x);
                EXPECT_FLOAT_EQ(shape.uvs[i].y, expected.y);
            }
        }
        // Takes this image out of the next round's frame, which must again hold exactly one item.
        object->SetActive(false);
    }
}

}  // namespace
}  // namespace deadeye
