// The windowed front end drawn for real: `deadeye play --screenshot` under a virtual X
// display with Mesa's software renderer, and the PNG it writes read back pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "ChildProcess.h"
#include "platform/backends/StbPngFile.h"
#include "platform/content/ContentLibrary.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace deadeye {
namespace {

// Runs the deadeye program as a child process, lets it write its last frame as a PNG and compares
// chosen pixels with the colours the scene should give. Most scenes are small JSON texts written
// to a temporary content folder, with flat colours and simple distances so that the expected
// pixels can be worked out by hand. Other tests use the game's own content, or check the exit
// status and messages when no picture can be made. Pixel positions count from the top left, while
// interface positions in the scenes count from the bottom.
struct Pixel {
    int r, g, b;
};

// A test passes arguments to Shoot(), which runs Play() and reads the file back; Play() joins
// PlayCommand() and PlayEnvironment(). Tests that expect a failure call Play() themselves, since
// Shoot() demands status 0 and a readable picture.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::ChildProcess::FindOnPath("xvfb-run"))
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the window cannot be tested";
    }

    // Writes a content folder with one scene "Shot" made of these objects.
    std::string Content(const std::string& objects) {
        // The same files are written again on each call, so a test can go through several scenes
        // in turn, but only the latest one exists at a time.
        const auto root = folder.Path() / "content";
        std::filesystem::create_directories(root / "scenes");
        // Layer 10 has the mask bit 1 << 10 = 1024, the number used in the cameras' culling masks.
        test::TempFolder::WriteBytes(root / "project.json", R"({"scenes": ["Shot"], "layers": {"10": "Gun"}})");
        test::TempFolder::WriteBytes(root / "scenes" / "Shot.json", "{\"objects\": [" + objects + "]}");
        return root.string();
    }

    // `deadeye play` in a virtual display, writing its last frame to the file.
    std::vector<std::string> PlayCommand(const std::string& screenshot, const std::vector<std::string>& playArguments) {
        // A display number of our own keeps parallel tests from racing for the same one; an
        // authority file of our own spares xvfb-run a temporary folder that it sometimes
        // fails to remove (and then exits with status 5).
        const std::string firstDisplay = std::to_string(200 + getpid() % 700);
        // The first display number lies between 200 and 899; process 12345, for example, starts at
        // 200 + 445 = 645. With -a, xvfb-run moves on to another number if that one is taken.
        std::vector<std::string> args{"xvfb-run", "-a", "-n", firstDisplay, "-f", (folder.Path() / "Xauthority").string(),
                                      "-s", "-screen 0 1280x720x24", DEADEYE_BINARY, "play", "--data-dir",
                                      (folder.Path() / "data").string(), "--screenshot", screenshot};
        args.insert(args.end(), playArguments.begin(), playArguments.end());
        return args;
    }

    // Mesa and the desktop bus library keep a few allocations for the life of the process,
    // which a sanitizer build would report as leaks; our own code's leaks are checked by
    // the in-process tests of the same code.
    static std::vector<std::string> PlayEnvironment(const std::vector<std::string>& more = {}) {
        std::vector<std::string> environment{"LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=detect_leaks=0"};
        // The test's own settings come after the common ones.
        environment.insert(environment.end(), more.begin(), more.end());
        return environment;
    }

    test::ProcessResult Play(const std::string& screenshot, const std::vector<std::string>& playArguments,
                             const std::vector<std::string>& environment = {}) {
        return test::ChildProcess(PlayCommand(screenshot, playArguments), PlayEnvironment(environment)).Finish();
    }

    // Plays a scene for some frames in a virtual display and reads the screenshot back.
    std::optional<RgbaPicture> Shoot(const std::vector<std::string>& playArguments) {
        const std::string file = ShotFile();
        // Without this, a run that writes nothing could pass with the picture of the case before
        // it.
        std::filesystem::remove(file);
        // Kept in the fixture so that a test can also search the transcript after Shoot() returns.
        output = Play(file, playArguments);
        EXPECT_EQ(output.status, 0) << output.output;
        std::string error;
        auto picture = StbPngFile::Read(file, error);
        // Not fatal, so an empty result can be returned; callers must assert the picture before
        // reading pixels.
        EXPECT_TRUE(picture) << error << "\n" << output.output;
        return picture;
    }

    std::string ShotFile() const { return (folder.Path() / "shot.png").string(); }

    static Pixel At(const RgbaPicture& p, int x, int y) {  // y from the top
        // Four bytes a pixel, row after row: in a picture 1280 wide, point (2, 1) starts at byte
        // (1280 + 2) * 4 = 5128. The point is not checked against the picture's size, so it must
        // lie inside.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
        return {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]};
    }

    test::TempFolder folder;
    test::ProcessResult output;
};

::testing::AssertionResult Is(Pixel actual, Pixel expected, int tolerance = 3) {
    // The tolerance holds for each channel by itself and includes its limit: with 3, a red of 252
    // passes for 255 and 251 does not.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

TEST_F(ScreenshotTest, TheSandboxShowsSkyGroundFiguresAndItsInterface) {
    auto picture = Shoot({"--scene", "Sandbox", "--frames", "60"});
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1280);
    ASSERT_EQ(picture->height, 720);
    // Red, green and blue are packed into one number, leaving alpha out, so the set's size is the
    // number of different colours.
    std::set<int> colours;
    for (std::size_t i = 0; i < picture->pixels.size(); i += 4)
        colours.insert(picture->pixels[i] << 16 | picture->pixels[i + 1] << 8 | picture->pixels[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "a lit, fogged scene has many shades";
    const Pixel sky = At(*picture, 640, 5), ground = At(*picture, 40, 500);
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    EXPECT_GT(ground.g, ground.b) << "green ground at the bottom left";
    EXPECT_TRUE(Is(At(*picture, 30, 650), {33, 107, 209}, 15)) << "the log button (slightly see-through) in the bottom-left corner";
    EXPECT_NE(output.output.find("screenshot of 1280x720 written to"), std::string::npos) << output.output;
}

// A red wall filling a camera with a black background and a wipe of the given radius.
std::string WipeScene(float radius) {
    // The camera clears to blue, a colour the test never expects, so black in the picture has to
    // come from the wipe and not from a gap beside the wall. Full white ambient light leaves the
    // wall's red as written.
    return R"({"name": "Camera", "components": [
                {"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0, 0, 1, 1]}},
                {"type": "CameraCircleFade", "fields": {"radius": )" + std::to_string(radius) + R"(}}]},
              {"name": "Light", "components": [{"type": "SceneRenderSettings", "fields": {"ambientLight": [1, 1, 1, 1]}}]},
              {"name": "Wall", "position": [0, 0, 5], "scale": [100, 100, 1], "components": [
                {"type": "MeshFilter", "fields": {"mesh": 0}}, {"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]})";
}

TEST_F(ScreenshotTest, TheCircularWipeShowsThePictureInsideItsRadiusInScreenHeights) {
    struct Case {
        float radius;
        bool centre, betweenRadii, corner;
    };
    // Points at 0.1, 0.35 and 1.02 screen heights from the centre of a 16:9 screen.
    for (const Case c : {Case{0.f, false, false, false}, Case{0.25f, true, false, false}, Case{0.5f, true, true, false},
                         Case{1.2f, true, true, true}}) {
        SCOPED_TRACE("radius " + std::to_string(c.radius));
        auto picture = Shoot({"--content-dir", Content(WipeScene(c.radius)), "--scene", "Shot", "--frames", "2"});
        ASSERT_TRUE(picture);
        const Pixel red{255, 0, 0}, black{0, 0, 0};
        // The screen is 720 pixels high, so 72 and 252 pixels are 0.1 and 0.35 heights. A radius
        // of 0.5 reaches 360 pixels: past both of these points, but short of the corners, which
        // are about 734 pixels from the centre.
        EXPECT_TRUE(Is(At(*picture, 640, 360 - 72), c.centre ? red : black));
        EXPECT_TRUE(Is(At(*picture, 640 + 252, 360), c.betweenRadii ? red : black));
        EXPECT_TRUE(Is(At(*picture, 0, 0), c.corner ? red : black));
        EXPECT_TRUE(Is(At(*picture, 1279, 719), c.corner ? red : black));
    }
}

TEST_F(ScreenshotTest, ACameraThatClearsDepthDrawsItsLayerOverTheCameraBelowAndTheInterfaceGoesOnTop) {
    // The mask -1025 has each bit set but the one worth 1024, so the lower camera draws everything
    // except the Gun layer and the upper one draws that layer alone. The ball stands at 8 units,
    // behind the wall at 3, and can be seen only if the depth buffer is cleared between the
    // cameras.
    const std::string scene = R"(
      {"name": "Light", "components": [{"type": "SceneRenderSettings", "fields": {"ambientLight": [1, 1, 1, 1]}}]},
      {"name": "View", "components": [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0, 0, 1, 1],
                                                                  "cullingMask": -1025}}]},
      {"name": "Rifle", "components": [{"type": "Camera", "fields": {"depth": 1, "clearFlags": 3, "cullingMask": 1024}}]},
      {"name": "Wall", "position": [0, 0, 3], "scale": [2, 2, 1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": 0}}, {"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]},
      {"name": "Gun", "layer": "Gun", "position": [0, 0, 8], "scale": [0.5, 0.5, 0.5], "components": [
        {"type": "MeshFilter", "fields": {"mesh": 1}}, {"type": "MeshRenderer", "fields": {"color": [0, 1, 0, 1]}}]},
      {"name": "Fogged", "position": [30, 0, 60], "scale": [8, 8, 1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": 5}}, {"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [0, 0], "sizeDelta": [100, 50]}},
          {"type": "Image", "fields": {"color": [1, 1, 0, 1]}}]},
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                               "anchoredPosition": [0, 0], "sizeDelta": [300, 80]}},
          {"type": "Text", "fields": {"text": "<color=#ff00ff>MMMM</color>", "fontSize": 60}}]}]})";
    auto picture = Shoot({"--content-dir", Content(scene), "--scene", "Shot", "--frames", "2"});
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Is(At(*picture, 640, 360), {0, 255, 0})) << "the far ball of the upper camera shows through the near wall";
    // 110 pixels above the centre: beyond the small ball, but still on the wall, which reaches
    // about 249 pixels from the centre.
    EXPECT_TRUE(Is(At(*picture, 640, 250), {255, 0, 0})) << "the wall around it";
    EXPECT_TRUE(Is(At(*picture, 200, 100), {0, 0, 255})) << "the background";
    // The panel is 50 high from the bottom edge, so it covers rows 670 to 719.
    EXPECT_TRUE(Is(At(*picture, 10, 710), {255, 255, 0})) << "the interface panel over the bottom-left corner";
    int magenta = 0;
    // The label's rectangle, 300 by 80 in the top-right corner. Its letters are counted and not
    // probed at fixed points, because their exact shapes depend on the font.
    for (int y = 0; y < 80; ++y)
        for (int x = 980; x < 1280; ++x) magenta += Is(At(*picture, x, y), {255, 0, 255}, 8) ? 1 : 0;
    EXPECT_GT(magenta, 500) << "the label's coloured letters in the top-right corner";
}

TEST_F(ScreenshotTest, FogHidesFarSurfacesInItsColour) {
    // The fog grows evenly from none at 10 units to full at 20, so its share is the depth less 10,
    // divided by 10. The three walls lie before, within and beyond that range.
    const std::string scene = R"(
      {"name": "Atmosphere", "components": [{"type": "SceneRenderSettings", "fields": {
        "ambientLight": [1, 1, 1, 1], "fog": true, "fogMode": 1, "fogStartDistance": 10, "fogEndDistance": 20,
        "fogColor": [1, 1, 1, 1]}}]},
      {"name": "View", "components": [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0, 0, 0, 1]}}]},
      {"name": "Near", "position": [-2, 0, 5], "scale": [2, 2, 1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": 0}}, {"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]},
      {"name": "Middle", "position": [0, 0, 15], "scale": [2, 2, 1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": 0}}, {"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]},
      {"name": "Far", "position": [8, 0, 40], "scale": [6, 6, 1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": 0}}, {"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]})";
    auto picture = Shoot({"--content-dir", Content(scene), "--scene", "Shot", "--frames", "2"});
    ASSERT_TRUE(picture);
    const auto column = [](float worldX, float depth) {  // the pixel column of a point at the centre height
        // Half the screen's height, 360 pixels, spans the tangent of 30 degrees at a depth of 1.
        // For x -2 at depth 4.5 that gives 640 - 277, column 362 after rounding down. The depths
        // passed in are those of the walls' front faces, half a unit nearer than their positions.
        return static_cast<int>(640 + worldX / (depth * std::tan(30.f * 3.14159265f / 180.f)) * 360);
    };
    EXPECT_TRUE(Is(At(*picture, column(-2, 4.5f), 360), {255, 0, 0})) << "closer than the fog's start";
    // 14.5 units away, 4.5 of the fog's 10: 45% fog colour.
    EXPECT_TRUE(Is(At(*picture, column(0, 14.5f), 360), {255, 115, 115}, 4)) << "part way into the fog";
    // At 39.5 units the formula would give more than a full share, so it has to stop at the fog's
    // own colour.
    EXPECT_TRUE(Is(At(*picture, column(8, 39.5f), 360), {255, 255, 255})) << "past the fog's end";
    EXPECT_TRUE(Is(At(*picture, 20, 20), {0, 0, 0})) << "the background is not fogged";
}

TEST_F(ScreenshotTest, AScreenshotThatDoesNotReachTheDiskIsReportedWithExitStatus4) {
    struct Case {
        std::string file;
        std::string reason;
    };
    // The three fail at different moments: /dev/full opens but refuses the data, the second path
    // has no folder to create the file in, and the third names a folder. A small picture can wait
    // in a buffer until it is flushed, so errors at that point have to be noticed as well.
    for (const Case& c : {Case{"/dev/full", "No space left on device"},
                          Case{(folder.Path() / "missing" / "shot.png").string(), "No such file or directory"},
                          Case{folder.Path().string(), "Is a directory"}}) {
        auto result = Play(c.file, {"--scene", "Sandbox", "--frames", "1", "--width", "64", "--height", "64"});
        EXPECT_EQ(result.status, 4) << c.file << "\n" << result.output;
        EXPECT_NE(result.output.find("screenshot failed: cannot write " + c.file + ": " + c.reason), std::string::npos)
            << result.output;
        // A failed write must not be followed by the success message.
        EXPECT_EQ(result.output.find("written to"), std::string::npos) << result.output;
    }
}

TEST_F(ScreenshotTest, AScreenSizeBeyondWhatOpenGlDrawsIsClampedToItsMaximumAndStillDrawn) {
    // A blue background and screen sizes asked for on frames 1 and 3 of 6.
    const auto scene = [](int firstWidth, int secondWidth) {
        return R"({"name": "View", "components": [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0, 0, 1, 1]}}]},
                  {"name": "Sizes", "components": [
                    {"type": "ScreenSizeRequest", "fields": {"width": )" + std::to_string(firstWidth) + R"(, "height": 8, "frame": 1}},
                    {"type": "ScreenSizeRequest", "fields": {"width": )" + std::to_string(secondWidth) + R"(, "height": 8, "frame": 3}}]})";
    };
    // Mesa's software renderer draws at most 16384 pixels a side.
    for (const auto& [first, second] : {std::pair{32767, 32767}, std::pair{16384, 32767}}) {
        // The first pair asks twice for more than the limit; the second starts exactly at the
        // limit and then goes past it. Both must end at the same width.
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        auto picture = Shoot({"--content-dir", Content(scene(first, second)), "--scene", "Shot", "--frames", "6", "--width",
                              "64", "--height", "64"});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 16384);
        EXPECT_EQ(picture->height, 8);
        // The left edge, the middle and the right edge, columns 0, 8192 and 16383, so a picture
        // drawn over only part of its width fails.
        for (int x : {0, picture->width / 2, picture->width - 1}) EXPECT_TRUE(Is(At(*picture, x, 4), {0, 0, 255})) << "x " << x;
    }
}

TEST_F(ScreenshotTest, AnInterruptedScreenshotRunWritesNoPictureAndExitsWithTheSignalsStatus) {
    // Started without Finish(), so that the test can act while the program runs; the frame count
    // is far too large to be reached first.
    test::ChildProcess play(PlayCommand(ShotFile(), {"--scene", "Sandbox", "--frames", "1000000", "--width", "64", "--height", "64"}),
                            PlayEnvironment());
    // Waiting for this line makes sure the signal meets a run that is already playing.
    ASSERT_TRUE(play.WaitForOutput("playing scene 'Sandbox'")) << play.output();
    // The child started here is xvfb-run, so the signal is addressed to the deadeye process by
    // name.
    ASSERT_TRUE(play.Signal(SIGINT, "deadeye"));
    auto result = play.Finish();
    // 128 plus 2, the number of SIGINT.
    EXPECT_EQ(result.status, 130) << result.output;
    EXPECT_NE(result.output.find("the run was interrupted by SIGINT"), std::string::npos) << result.output;
    EXPECT_FALSE(std::filesystem::exists(ShotFile()));
}

TEST_F(ScreenshotTest, WithoutOpenGlOnTheDisplayPlaySaysSoAndExitsWithStatus3) {
    // Indirect GLX, which this X server refuses with an X error, and no GL driver at all.
    for (const char* environment : {"LIBGL_ALWAYS_INDIRECT=1", "LIBGL_DRIVERS_PATH=/nonexistent"}) {
        auto result = Play(ShotFile(), {"--scene", "Sandbox", "--frames", "1"}, {environment});
        EXPECT_EQ(result.status, 3) << environment << "\n" << result.output;
        EXPECT_NE(result.output.find("cannot play in a window: "), std::string::npos) << result.output;
        // Xlib's default error handler prints this text and ends the process, so its absence shows
        // that the program dealt with the refusal itself.
        EXPECT_EQ(result.output.find("X Error"), std::string::npos) << result.output;
    }
}

// Outside the fixture, because it needs no virtual display and so also runs where xvfb-run is not
// installed.
TEST(WindowWithoutDisplayTest, PlayWithoutADisplaySaysSoAndExitsWithStatus3) {
    test::TempFolder folder;
    const std::string deadeye = DEADEYE_BINARY;
    // env removes both display variables, so a desktop session in which the tests run is not used
    // by accident.
    auto result = test::ChildProcess({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=", deadeye, "play",
                                      "--frames", "1", "--data-dir", (folder.Path() / "data").string()})
                      .Finish();
    EXPECT_EQ(result.status, 3) << result.output;
    EXPECT_NE(result.output.find("cannot play in a window: no display"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

// An image of a sprite of the game's art, 256 pixels square, its bottom-left corner at (x, y).
std::string SpriteImage(const std::string& sprite, int x, int y, const std::string& colour) {
    // The colour goes in as JSON text, so it must be a complete array such as [1, 0, 0, 1].
    return R"({"name": ")" + sprite + R"(", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(],
                                             "sizeDelta": [256, 256]}},
        {"type": "Image", "fields": {"sprite": ")" + sprite + R"(", "color": )" + colour + "}}]}";
}

TEST_F(ScreenshotTest, SpritesAreDrawnAsPicturesTintedByTheirImagesColourOverWhatLiesBelow) {
    const std::string scene = R"({"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Background", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"color": [0, 0, 1, 1]}}]},
        )" + SpriteImage("lock", 100, 100, "[1, 1, 1, 1]") + ", " + SpriteImage("play", 500, 100, "[1, 0, 0, 1]") + "]}";
    const std::string content = Content(scene);
    // The content folder written for a test has no art of its own, so the game's sprites are
    // copied in beside the scene.
    std::filesystem::copy(ContentLibrary::DefaultRoot() / "sprites", std::filesystem::path(content) / "sprites");
    auto picture = Shoot({"--content-dir", content, "--scene", "Shot", "--frames", "2"});
    ASSERT_TRUE(picture);
    // A point of a sprite's picture (0..1 from its top left) on the screen (y from the top).
    auto on = [&](int x, int y, float u, float v) {
        // The image's y counts up from the bottom and the picture's down from the top. For the
        // keyhole, at (0.5, 0.62) of the image placed at (100, 100), this gives column 100 + 128 =
        // 228 and row 364 + 158 = 522.
        return At(*picture, x + static_cast<int>(u * 256), 720 - (y + 256) + static_cast<int>(v * 256));
    };
    const Pixel blue{0, 0, 255};
    EXPECT_TRUE(Is(on(100, 100, 0.3f, 0.8f), {69, 74, 84}, 6)) << "the lock's body";
    EXPECT_TRUE(Is(on(100, 100, 0.5f, 0.62f), {240, 191, 41}, 8)) << "its keyhole";
    EXPECT_TRUE(Is(on(100, 100, 0.31f, 0.35f), {199, 204, 214}, 8)) << "its shackle";
    // Transparent parts of a sprite must let the background through, inside the shape as well as
    // around it.
    EXPECT_TRUE(Is(on(100, 100, 0.5f, 0.3f), blue)) << "the background through the shackle";
    EXPECT_TRUE(Is(on(100, 100, 0.05f, 0.05f), blue)) << "the background round the lock";
    // The tint multiplies the picture's colour: white times red is red, while the lock's white
    // tint above leaves its colours as they are.
    EXPECT_TRUE(Is(on(500, 100, 0.45f, 0.5f), {255, 0, 0})) << "the white play icon tinted red";
    EXPECT_TRUE(Is(on(500, 100, 0.1f, 0.1f), blue)) << "beside the icon";
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

TEST_F(ScreenshotTest, AMissionShowsTheTopBannerAtItsSizeOnceItsAdHasArrived) {
    auto picture = Shoot({"--mission", "0", "--frames", "90"});
    ASSERT_TRUE(picture);
    const Pixel banner{245, 199, 46};
    // Centred on 1280 pixels, the banner runs from column 480 to 800 and from row 0 to 50. The
    // corner points lie two or three pixels inside, so a slightly wrong size or place is noticed.
    for (auto [x, y] : {std::pair{482, 2}, {798, 2}, {482, 47}, {798, 47}, {560, 25}})
        EXPECT_TRUE(Is(At(*picture, x, y), banner, 6)) << "inside the 320 x 50 banner at " << x << ", " << y;
    // The wide tolerance makes this check stricter: a pixel outside must differ from the banner by
    // more than 40 in at least one channel.
    for (auto [x, y] : {std::pair{476, 25}, {804, 25}, {640, 54}})
        EXPECT_FALSE(Is(At(*picture, x, y), banner, 40)) << "outside it at " << x << ", " << y;
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

// The game's own content with the main menu opening on another of its screens instead of the
// home screen, so that a single screenshot shows that screen as the player meets it.
std::string MenuOpeningOn(const test::TempFolder& folder, const std::string& screen) {
    const auto root = folder.Path() / "content";
    // Copying fails if the files are already there, so call this once for each temporary folder.
    std::filesystem::copy(ContentLibrary::DefaultRoot(), root, std::filesystem::copy_options::recursive);
    const auto scene = root / "scenes" / "MainMenu.json";
    std::ifstream in(scene);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The closing quote is part of the pattern, so a longer path that merely begins with
    // Canvas/Home does not match.
    const std::regex home(R"("mainMenu": \{\s*"ref": "Canvas/Home")");
    // Without a match the replacement would leave the scene as it was, and the screenshot would
    // quietly show the home screen.
    EXPECT_TRUE(std::regex_search(text, home)) << "the menu names its home screen";
    test::TempFolder::WriteBytes(scene, std::regex_replace(text, home, "\"mainMenu\": {\"ref\": \"Canvas/" + screen + "\"",
                                                           std::regex_constants::format_first_only));
    return root.string();
}

TEST_F(ScreenshotTest, TheMissionMapDrawsUnlockedAndLockedMissionsApartAndAGlowRoundTheSelectedOne) {
    // The data folder is new in each test, so the game starts without progress.
    auto picture = Shoot({"--content-dir", MenuOpeningOn(folder, "LevelSelection"), "--scene", "MainMenu", "--frames", "30"});
    ASSERT_TRUE(picture);
    // On a first run mission 1 is open and selected, missions 2 and 3 are locked; the map shows
    // their buttons 180 pixels wide with centres 300 pixels apart at this height.
    const int row = 270;
    // open stands for unlocked and selected together, since on a first run the one open mission is
    // also the selected one.
    const struct {
        int centre;
        bool open;
    } buttons[] = {{490, true}, {790, false}, {1090, false}};
    // The colours are tested by which channel leads and by how much, so shading on the buttons
    // does not matter.
    const auto green = [](Pixel p) { return p.g > 150 && p.g > p.r + 60 && p.g > p.b + 60; };
    const auto blue = [](Pixel p) { return p.b > 180 && p.b > p.r + 100; };
    const auto dark = [](Pixel p) { return std::max({p.r, p.g, p.b}) < 30; };
    for (const auto& button : buttons) {
        SCOPED_TRACE("the button at x " + std::to_string(button.centre));
        // About 59 pixels from the centre towards the lower left, which is inside the button's
        // half width of 90 but outside the ring probed next.
        const Pixel face = At(*picture, button.centre - 42, row + 42);
        EXPECT_TRUE(button.open ? green(face) : blue(face)) << "the face in its colour: " << face.r << " " << face.g << " " << face.b;
        EXPECT_TRUE(Is(At(*picture, button.centre + 28, row + 28), {255, 255, 255}, 10)) << "the ring of its cross hair";
        // About 14 pixels from the centre, where the face must show again; the ring point above is
        // about 40 pixels out.
        EXPECT_FALSE(Is(At(*picture, button.centre + 10, row + 10), {255, 255, 255}, 60)) << "inside the ring";
        // Just outside the button's edge, above, below and to each side.
        for (auto [dx, dy] : {std::pair{0, -92}, {0, 92}, {-92, 0}, {92, 0}}) {
            // At 92 pixels these points lie 2 pixels beyond the button's edge, where the glow must
            // be seen on each side or not at all.
            const Pixel halo = At(*picture, button.centre + dx, row + dy);
            EXPECT_TRUE(button.open ? green(halo) : dark(halo))
                << (button.open ? "the selection glow" : "no glow") << " at " << dx << ", " << dy << ": " << halo.r << " " << halo.g
                << " " << halo.b;
        }
    }
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

// The effects fixture scene with the game's own laser and explosion templates.
std::string EffectsContent(const test::TempFolder& folder) {
    const auto root = folder.Path() / "effects-content";
    std::filesystem::copy(test::FixturePath("effects-content"), root, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root / "templates");
    // Taken from the game's own content, so a change to these effects is seen here. copy_file
    // refuses to overwrite, so the fixture must not hold files of the same names.
    for (const char* name : {"laser_beam.json", "fx_explosion.json"})
        std::filesystem::copy_file(ContentLibrary::DefaultRoot() / "templates" / name, root / "templates" / name);
    return root.string();
}

TEST_F(ScreenshotTest, ALaserBeamCrossesThePictureAnExplosionGlowsWhereItIsAndEachMeshPartHasItsColour) {
    // Ten frames in: the explosion's fire is young and bright, its smoke not yet out.
    auto picture = Shoot({"--content-dir", EffectsContent(folder), "--scene", "Effects", "--frames", "10"});
    ASSERT_TRUE(picture);
    const auto red = [](Pixel p) { return p.r > 150 && p.g < 60 && p.b < 60; };
    // The beam runs ten units ahead at eye height from beyond the left edge out to the right.
    for (int x : {20, 330, 640, 950, 1260}) {
        SCOPED_TRACE("column " + std::to_string(x));
        bool beam = false;
        // The beam is thin, so one red pixel within five rows of the middle row 360 is enough in
        // each column.
        for (int y = 355; y <= 365; ++y) beam = beam || red(At(*picture, x, y));
        EXPECT_TRUE(beam) << "the beam at the middle row";
        // 20 pixels off the middle the picture must be black again, which bounds the beam's
        // thickness.
        EXPECT_TRUE(Is(At(*picture, x, 340), {0, 0, 0})) << "nothing above it";
        EXPECT_TRUE(Is(At(*picture, x, 380), {0, 0, 0})) << "nothing below it";
    }
    // The explosion, 15 units ahead, 4 to the left and 2.5 up, as a bright blob on black.
    const auto bright = [](Pixel p) { return p.r > 200 && p.g > 100 && p.b < p.g; };
    int blob = 0;
    // At 15 units one unit is about 41.6 pixels, so 4 to the left and 2.5 up puts the centre near
    // column 474, row 256. The loops cover the 60 by 60 square around it.
    for (int y = 226; y < 286; ++y)
        for (int x = 444; x < 504; ++x) blob += bright(At(*picture, x, y)) ? 1 : 0;
    // Three quarters of the square's 3600 pixels, so more than 2700 must be bright; the rest
    // leaves room for the fire's ragged edge.
    EXPECT_GT(blob, 60 * 60 * 3 / 4) << "fire round the explosion's centre";
    EXPECT_TRUE(Is(At(*picture, 474, 60), {0, 0, 0})) << "nothing far above it";
    EXPECT_TRUE(Is(At(*picture, 200, 200), {0, 0, 0})) << "nor far to its left";
    // The barrel below to the right: its side in slot 0's blue, its top in slot 1's green.
    EXPECT_TRUE(Is(At(*picture, 907, 560), {0, 0, 255})) << "the side";
    // Side and top belong to one mesh, so two colours show that each part is drawn with the
    // material of its own slot.
    EXPECT_TRUE(Is(At(*picture, 907, 495), {0, 255, 0})) << "the top cap";
}

}  // namespace
}  // namespace deadeye
