// The content check builds each mission layout among the scene whose mission controller lists
// it: a path into that scene which leads nowhere, a listed layout that is missing or lies
// outside the layout folder, and a layout no scene lists are each reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ContentCheck.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kLayouts = "/objects/7/components/1/fields/missionLayouts";

struct LayoutDamage {
    const char* name;
    const char* file;
    const char* pointer;      // where the damage goes; "-" appends to an array
    const char* replacement;  // JSON text
    const char* expected;     // a line of the report
};

class ContentLayoutCheckTest : public testing::TestWithParam<LayoutDamage> {};

TEST_P(ContentLayoutCheckTest, IsReported) {
    const LayoutDamage& damage = GetParam();
    test::TempFolder folder;
    fs::copy(DEADEYE_CONTENT_DIR, folder.Path(), fs::copy_options::recursive);
    const fs::path file = folder.Path() / damage.file;
    json document = fs::exists(file) ? json::parse(test::TempFolder::ReadBytes(file)) : json::object();
    if (std::string(damage.pointer) == "/") document = json::parse(damage.replacement);
    else document[json::json_pointer(damage.pointer)] = json::parse(damage.replacement);
    test::TempFolder::WriteBytes(file, document.dump(2));

    std::ostringstream out;
    EXPECT_GT(CheckContent(folder.Path().string(), out), 0);
    EXPECT_NE(out.str().find(damage.expected), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLayoutCheckTest,
    testing::Values(
        LayoutDamage{"PathIntoTheSceneLeadsNowhere", "levels/Mission0.json",
                     "/components/1/fields/shootButton/0/ref", R"("Canvas/gpPanel/NoSuchButton")",
                     "levels/Mission0.json: /components/1/fields/shootButton/0: no object "
                     "\"Canvas/gpPanel/NoSuchButton\" in the fragment or the scene around it"},
        LayoutDamage{"ListedLayoutIsMissing", "scenes/GamePlay.json", "/objects/7/components/1/fields/missionLayouts/-",
                     R"("levels/Mission10.json")", "levels/Mission10.json: cannot be read"},
        LayoutDamage{"ListedFileIsNoLayout", "scenes/GamePlay.json", "/objects/7/components/1/fields/missionLayouts/0",
                     R"("data/static.json")",
                     "scenes/GamePlay.json: /: the mission controller lists \"data/static.json\", which is no layout "
                     "file under levels/"},
        LayoutDamage{"LayoutNoSceneLists", "levels/Spare.json", "/", R"({"name": "Spare"})",
                     "levels/Spare.json: /: no scene's mission controller lists this layout"}),
    [](const testing::TestParamInfo<LayoutDamage>& info) { return info.param.name; });

}  // namespace
}  // namespace deadeye
