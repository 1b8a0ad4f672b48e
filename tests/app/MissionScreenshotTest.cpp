// Real missions drawn in the window, driven by input scripts under a virtual X display with
// Mesa's software renderer: the depot's barrel blown up fills the middle of the view with
// fire, and the laser gunner, alerted by a shot, draws his red beam across the sky. Each
// script checks that its moment came (the blast shown, the beam switched on) before its last
// line, so the picture written when it ends is that moment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "ChildProcess.h"
#include "platform/backends/StbPngFile.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

class MissionScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::ChildProcess::FindOnPath("xvfb-run"))
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the window cannot be tested";
    }

    // Plays the mission by the script in a virtual display of its own and reads back the
    // frame drawn last before the script ended.
    std::optional<RgbaPicture> Shoot(int mission, const std::string& script) {
        const auto scriptFile = folder.Path() / "script.txt";
        test::TempFolder::WriteBytes(scriptFile, script);
        const std::string shot = (folder.Path() / "shot.png").string();
        std::filesystem::remove(shot);
        const std::string display = std::to_string(200 + (getpid() + 150) % 700);
        const std::vector<std::string> args{
            "xvfb-run", "-a", "-n", display, "-f", (folder.Path() / "Xauthority").string(), "-s", "-screen 0 1280x720x24",
            DEADEYE_BINARY, "play", "--data-dir", (folder.Path() / "data").string(), "--mission", std::to_string(mission),
            "--script", scriptFile.string(), "--screenshot", shot};
        // Mesa keeps a few allocations for the life of the process.
        const auto result = test::ChildProcess(args, {"LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=detect_leaks=0"}).Finish();
        EXPECT_EQ(result.status, 0) << result.output;
        std::string error;
        auto picture = StbPngFile::Read(shot, error);
        EXPECT_TRUE(picture) << error << "\n" << result.output;
        return picture;
    }

    // Pixels of the rectangle [x0, x1) x [y0, y1) (y from the top) that pass the test.
    static int Count(const RgbaPicture& p, int x0, int x1, int y0, int y1, const std::function<bool(int, int, int)>& test) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
                count += test(p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]) ? 1 : 0;
            }
        return count;
    }

    test::TempFolder folder;
};

// Swipe units are the view's turn at no zoom (15 degrees each); a positive dy lifts it.
constexpr const char* kStart =
    "until-active Canvas/objective/parent/StartButton 30\n"
    "click Canvas/objective/parent/StartButton\n"
    "wait 1\n";

TEST_F(MissionScreenshotTest, TheDepotsBarrelShotFromTheStartFillsTheMiddleOfTheViewWithFire) {
    // From the start the yard's barrel stands 13 degrees left and a little below the view.
    auto picture = Shoot(2, std::string(kStart) +
                                "swipe -0.8827 -0.11\n"
                                "wait 0.5\n"
                                "fire\n"
                                "wait 0.3\n"
                                "expect-active Blast\n");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1280);
    // Flame colours: bright red with some green and little blue, from yellow to deep orange;
    // the barrel's own red and the crosshair's have too little green.
    const auto flame = [](int r, int g, int b) { return r > 200 && g > 60 && b < 100; };
    const int fire = Count(*picture, 580, 700, 310, 410, flame);
    EXPECT_GT(fire, 1500) << "flame-coloured pixels about the middle of the view";
}

TEST_F(MissionScreenshotTest, TheAlertedLaserGunnersBeamCrossesTheSky) {
    // A shot into the sky alerts the gunner on the roof, 7 degrees left of the start and 6 up.
    auto picture = Shoot(6, std::string(kStart) +
                                "swipe 0 1.5\n"
                                "wait 0.3\n"
                                "fire\n"
                                "wait 0.5\n"
                                "swipe -0.45 -1.12\n"
                                "wait 0.5\n"
                                "expect-active Level6/LaserGunner/Laser\n");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1280);
    const auto laser = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    // The beam runs from the gunner, near the middle of the view, up past the top: every row
    // of the sky above him holds some of its red, and the sky beside it none.
    int rowsWithBeam = 0;
    for (int y = 60; y < 330; ++y) rowsWithBeam += Count(*picture, 560, 760, y, y + 1, laser) > 0 ? 1 : 0;
    EXPECT_GT(rowsWithBeam, 200) << "of the 270 rows of sky above the gunner";
    EXPECT_EQ(Count(*picture, 100, 500, 60, 330, laser), 0) << "no red elsewhere in the sky";
}

}  // namespace
}  // namespace deadeye
