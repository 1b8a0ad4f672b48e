// The deadeye executable's engine commands, run as a player or supporter would run them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ProcessRunner.h"
#include "platform/backends/SqlitePreferenceStore.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace deadeye {
namespace {

TEST(CommandLineTest, CheckContentPassesOnTheGamesContent) {
    auto result = test::RunDeadeye({"check-content"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(": 0 errors"), std::string::npos) << result.output;
}

// The six expected lines come from a single run, so the check has to carry on after an error
// instead of stopping at the first. The paths after the file names count from 0: /objects/1 is the
// second object.
TEST(CommandLineTest, CheckContentReportsEveryErrorWithFileAndPointer) {
    auto result = test::RunDeadeye({"check-content", "--content-dir", test::FixturePath("broken-content")});
    EXPECT_EQ(result.status, 1);
    for (const char* expected : {"scenes/Startup.json: /objects/1/layer: unknown layer \"NoSuchLayer\"",
                                 "scenes/Startup.json: /objects/1/colour: unknown member \"colour\" of an object node",
                                 "scenes/Startup.json: /objects/2/components/0/type: unknown component type \"Haunting\"",
                                 "templates/nothing-here.json: cannot be read", "scenes/Missing.json: cannot be read",
                                 "data/truncated.json: /: malformed JSON"})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
}

TEST(CommandLineTest, RunHeadlessForFramesPrintsATranscript) {
    // A folder of its own: the player's data folder may be in use by a game being played.
    test::TempFolder data;
    auto result = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--scene", "Startup", "--frames", "30"});
    EXPECT_EQ(result.status, 0) << result.output;
    // 30 frames make 0.5 s, so the default frame lasts a sixtieth of a second.
    EXPECT_NE(result.output.find("stopped after 30 frames, 0.5 s"), std::string::npos) << result.output;
    // A scene that cannot be read ends with 2, apart from the 1 that check-content gives for
    // errors in the content.
    auto missing = test::RunDeadeye({"--data-dir", data.Path().string(), "run", "--scene", "Nowhere", "--frames", "1"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("scenes/Nowhere.json: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

TEST(CommandLineTest, PrefsListAndGetShowTheStoreOfTheDataFolder) {
    test::TempFolder folder;
    {
        // The inner block ends the life of this handle before the child processes open the same
        // folder.
        auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
        store->SetInt("coins", 250);
        store->SetFloat("volume", 0.5f);
        store->SetString("name", "it's \"quoted\"");
    }
    auto list = test::RunDeadeye({"prefs", "list", "--data-dir", folder.Path().string()});
    EXPECT_EQ(list.status, 0) << list.output;
    // The order is by name, not by writing: volume was stored before name but is listed after it.
    // Double quotes inside a string are escaped and the apostrophe is left as it is. The whole
    // output is compared, so a stray log line would fail the test too.
    EXPECT_EQ(list.output, "coins = 250 (int)\nname = \"it's \\\"quoted\\\"\" (string)\nvolume = 0.5 (float)\n");
    // The folder comes from the environment variable here and from the option in the other runs;
    // both ways have to lead to the same store. The value is printed bare, without name or type,
    // so that a script can use it.
    auto get = test::RunDeadeye({"prefs", "get", "coins"}, {"DEADEYE_DATA_DIR=" + folder.Path().string()});
    EXPECT_EQ(get.output, "250\n");
    auto missing = test::RunDeadeye({"prefs", "get", "gems", "--data-dir", folder.Path().string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no preference \"gems\""), std::string::npos);
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

TEST(CommandLineTest, SaveApplyRebuildsEveryReferenceFileAndShowPrintsItsRecord) {
    test::TempFolder folder;
    // Each case names a reference file, the operations that build it and the record it decodes to.
    // A new case needs all three, and its file in the savefiles fixture folder.
    const nlohmann::json cases = nlohmann::json::parse(std::ifstream(test::FixturePath("savefiles/cases.json")));
    for (const auto& c : cases) {
        const std::string file = (folder.Path() / c["file"].get<std::string>()).string();
        std::vector<std::string> args{"save", "apply", file};
        // The operations are split at white space and passed as separate arguments, so a single
        // argument cannot contain a space.
        std::istringstream words(c["ops"].get<std::string>());
        for (std::string word; words >> word;) args.push_back(word);
        auto applied = test::RunDeadeye(args);
        // Stops the whole test on a failure, since the two checks below need the file this run
        // writes.
        ASSERT_EQ(applied.status, 0) << applied.output;
        // Compares bytes, not decoded values, so a change in the encoding fails even when the
        // record still reads the same.
        EXPECT_EQ(test::TempFolder::ReadBytes(file), test::TempFolder::ReadBytes(test::FixturePath("savefiles/" + c["file"].get<std::string>())))
            << c["file"];
        auto shown = test::RunDeadeye({"save", "show", file});
        // Parsed before the comparison, so the spacing and member order of the printed JSON do not
        // matter.
        EXPECT_EQ(nlohmann::json::parse(shown.output), c["decoded"]) << c["file"];
    }
}

TEST(CommandLineTest, SaveShowReportsADamagedFileWithItsOffset) {
    test::TempFolder folder;
    const auto file = folder.Path() / "torn.bin";
    std::string bytes = test::TempFolder::ReadBytes(test::FixturePath("savefiles/first-run.bin"));
    // Keeps the first 40 bytes only. The reference file has to be longer than that, or the copy
    // would be whole and nothing would be torn.
    test::TempFolder::WriteBytes(file, bytes.substr(0, 40));
    auto shown = test::RunDeadeye({"save", "show", file.string()});
    EXPECT_EQ(shown.status, 1);
    // Matches up to the word before the number, so the test does not fix which offset is reported.
    EXPECT_NE(shown.output.find("torn.bin: byte "), std::string::npos) << shown.output;
    // The file does not exist yet; what is refused here is the value given for gun.
    auto wrong = test::RunDeadeye({"save", "apply", (folder.Path() / "x.bin").string(), "gun", "seven"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find("\"seven\" is not a whole number"), std::string::npos);
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

TEST(CommandLineTest, SettingsListsTheContentsSettingsWithThisRunsOverrides) {
    // Run without any --set, so these are the values the content itself supplies.
    auto shipped = test::RunDeadeye({"settings"});
    EXPECT_EQ(shipped.status, 0) << shipped.output;
    for (const char* line : {"remoteConfigUrl = \"\"\n", "analyticsUrl = \"\"\n", "ipLookupUrl = \"\"\n",
                             "countryLookupUrl = \"\"\n", "adViewer = \"watch-to-end\"\n", "adFillRate = \"1\"\n"})
        EXPECT_NE(shipped.output.find(line), std::string::npos) << line << shipped.output;

    // One --set stands before the command and two after it. Each has to take effect, so neither
    // the position nor the repetition may lose an assignment.
    auto overridden = test::RunDeadeye({"--set", "remoteConfigUrl=http://127.0.0.1:9/config", "settings", "--set",
                                        "adFillRate=0.25", "--set", "adViewer=close-early"});
    EXPECT_EQ(overridden.status, 0) << overridden.output;
    for (const char* line : {"remoteConfigUrl = \"http://127.0.0.1:9/config\"\n", "adFillRate = \"0.25\"\n",
                             "adViewer = \"close-early\"\n"})
        EXPECT_NE(overridden.output.find(line), std::string::npos) << line << overridden.output;

    struct Refused {
        const char* assignment;
        const char* reason;
    };
    // Three ways to go wrong: a key that does not exist, a value of the wrong kind for its key,
    // and an assignment without an equals sign.
    for (const Refused& r : {Refused{"noSuchKey=1", "no setting \"noSuchKey\""},
                             Refused{"adFillRate=lots", "the setting adFillRate takes a number, not \"lots\""},
                             Refused{"remoteConfigUrl", "--set takes KEY=VALUE, not \"remoteConfigUrl\""}}) {
        auto refused = test::RunDeadeye({"--set", r.assignment, "settings"});
        // A refused setting is a usage error and gives 64, where a failed lookup or a damaged save
        // file gives 1.
        EXPECT_EQ(refused.status, 64) << r.assignment;
        EXPECT_NE(refused.output.find(r.reason), std::string::npos) << refused.output;
    }
}

}  // namespace
}  // namespace deadeye
