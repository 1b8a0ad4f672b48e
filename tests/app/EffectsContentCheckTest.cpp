// The content check knows the effect components: the game's own effect templates pass, and
// malformed fields of lines, particles, material slots and the drone's break-up are reported
// with their file and pointer.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// Puts many malformed fields into a single template, so the check must carry on after the first
// error and report them all in one run.
TEST(EffectsContentCheckTest, MalformedEffectFieldsAreReportedAtTheirPointers) {
    test::TempFolder folder;
    const auto root = folder.Path() / "content";
    std::filesystem::create_directories(root / "templates");
    // A project without scenes keeps the content to this one template.
    test::TempFolder::WriteBytes(root / "project.json", R"({"scenes": []})");
    // The errors depend on position: the second point has two numbers instead of three, so it is
    // reported at positions/1, and the key times run 1 then 0, so the fault lies at keys/1.
    test::TempFolder::WriteBytes(root / "templates" / "broken_effects.json", R"({"name": "Broken", "components": [
        {"type": "LineRenderer", "fields": {"width": "thin", "positions": [[0, 0, 0], [1, 2]], "materials": []}},
        {"type": "ParticleSystem", "fields": {
          "bursts": [{"time": "soon", "count": 3}],
          "colorOverLifetime": {"keys": [{"time": 1, "color": [1, 1, 1, 1]}, {"time": 0, "color": [1, 0, 0, 1]}]},
          "sizeOverLifetime": 2, "shape": "cone", "looping": "yes"}},
        {"type": "ExplosionEffectOnDrone", "fields": {"blackMaterial": {"colour": [0, 0, 0, 1]}, "parts": [{"ref": "Nowhere"}]}}]})");
    auto result = test::RunDeadeye({"check-content", "--content-dir", root.string()});
    EXPECT_EQ(result.status, 1) << result.output;
    // Each entry below continues this prefix with the component's index, as in
    // "templates/broken_effects.json: /components/0/fields/width: expected a number, found a
    // string". The joined text is searched for anywhere in the output, so the order of the reports
    // does not matter.
    const std::string file = "templates/broken_effects.json: /components/";
    for (const std::string expected : {
             "0/fields/width: expected a number, found a string",
             "0/fields/positions/1: expected an array of 3 numbers",
             "0/fields/materials: a renderer needs at least one material",
             "1/fields/bursts/0/time: expected a number, found a string",
             "1/fields/colorOverLifetime/keys/1: keys must be in ascending time order",
             "1/fields/sizeOverLifetime: expected an object of fields",
             "1/fields/shape: expected an enumeration value",
             "1/fields/looping: expected a boolean",
             "2/fields/blackMaterial/colour: unknown field \"colour\" of a material",
             "2/fields/parts/0: no object \"Nowhere\"",
         })
        EXPECT_NE(result.output.find(file + expected), std::string::npos) << expected << "\n" << result.output;
}

}  // namespace
}  // namespace deadeye
