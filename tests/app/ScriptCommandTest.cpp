// `deadeye run --script`: a file of input lines played headless until its last line, each
// line that cannot be read or done named as FILE:LINE with exit status 2, and the options
// that make no sense with a script refused as usage errors.
#include <gtest/gtest.h>

#include "support/ProcessRunner.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace deadeye {
namespace {

// Runs the deadeye program through test::RunDeadeye and judges it by its exit status and output
// text. Script writes the input lines to a file in the fixture's folder, Run puts the run command
// and a data directory in that folder ahead of the caller's arguments, and RunInMenu joins the two
// with the script-content fixture. googletest builds a new fixture object per test, so tests share
// neither scripts nor data. The refusal test calls RunDeadeye itself, because its command lines
// include play as well as run.
class ScriptCommandTest : public ::testing::Test {
protected:
    // The name is fixed, so tests can look for menu.txt:LINE in the output; the full path is
    // returned because messages repeat it.
    std::string Script(const std::string& text) {
        const auto file = folder.Path() / "menu.txt";
        test::TempFolder::WriteBytes(file, text);
        return file.string();
    }
    // The subcommand has to come first, so the prefix is inserted at the front: {"--mission", "0"}
    // becomes run --data-dir FOLDER/data --mission 0.
    test::ProcessResult Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"run", "--data-dir", (folder.Path() / "data").string()});
        return test::RunDeadeye(arguments);
    }
    test::ProcessResult RunInMenu(const std::string& text) {
        return Run({"--content-dir", test::FixturePath("script-content"), "--script", Script(text)});
    }
    // Plain substring search; a needle ending in a newline also pins the end of the output line.
    static bool Has(const test::ProcessResult& result, const std::string& text) {
        return result.output.find(text) != std::string::npos;
    }
    test::TempFolder folder;
};

TEST_F(ScriptCommandTest, ClicksThroughTheFirstSceneOfTheBuildListAndExpectsWhatOpened) {
    auto result = RunInMenu(
        "# from the home screen to the mission list and back\n"
        "click Canvas/Home/PlayButton\n"
        "expect-active Canvas/Levels\n"
        "click \"start\"\n"
        "until-active Canvas/Levels/Ready 1\n"
        "click \"BACK\"\n"
        "expect-active \"Options\"\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Has(result, "running scene 'Menu' headless, seed 1, playing the script ")) << result.output;
    EXPECT_TRUE(Has(result, "menu.txt:4: click \"start\"")) << result.output;
    // The newline matters: the opening "running scene 'Menu' headless" cannot satisfy this check.
    EXPECT_TRUE(Has(result, "scene 'Menu'\n")) << result.output;
}

TEST_F(ScriptCommandTest, AScriptStartsInTheSceneNamedOrElseTheFirstOfTheBuildList) {
    struct Case {
        std::vector<std::string> scene;
        // Path that expect-active must find, so status 0 also proves the right scene was loaded.
        const char* marker;
        const char* running;
    };
    for (const Case& c : {Case{{}, "Canvas/Home", "running scene 'Menu'"},
                          Case{{"--scene", "Second"}, "Marker", "running scene 'Second'"}}) {
        std::vector<std::string> arguments{"--content-dir", test::FixturePath("script-content"), "--script",
                                           Script(std::string("expect-active ") + c.marker + "\n")};
        arguments.insert(arguments.end(), c.scene.begin(), c.scene.end());
        auto result = Run(arguments);
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(Has(result, c.running)) << result.output;
    }
}

TEST_F(ScriptCommandTest, ALineThatCannotBeDoneStopsTheRunWithFileLineReasonAndStatus2) {
    auto result = RunInMenu("click Canvas/Home/PlayButton\nwait 0.5\nexpect-active Canvas/Home/OptionsPanel\nclick \"Back\"\n");
    EXPECT_EQ(result.status, 2) << result.output;
    const std::string file = (folder.Path() / "menu.txt").string();
    EXPECT_TRUE(Has(result, file + ":3: Canvas/Home/OptionsPanel is not active\n")) << result.output;
    // Lines are echoed as they are played, as the first test shows, so a missing menu.txt:4 means
    // the valid last click was never tried.
    EXPECT_FALSE(Has(result, "menu.txt:4")) << "nothing after the failed line runs: " << result.output;
}

TEST_F(ScriptCommandTest, LinesThatCannotBeReadAreAllReportedBeforeTheRunStarts) {
    auto result = RunInMenu("click Canvas/Home/PlayButton\nwait a while\nfire\nswipe 1\n");
    EXPECT_EQ(result.status, 2) << result.output;
    const std::string file = (folder.Path() / "menu.txt").string();
    EXPECT_TRUE(Has(result, file + ":2: expected wait SECONDS\n")) << result.output;
    EXPECT_TRUE(Has(result, file + ":4: expected swipe DX DY\n")) << result.output;
    EXPECT_FALSE(Has(result, "running scene")) << result.output;
}

TEST_F(ScriptCommandTest, TheBotLineWinsMissionZeroAndTheScriptChecksThePay) {
    // No --content-dir is given here, so the mission comes from the program's default content and
    // not from the menu fixture.
    auto result = Run({"--mission", "0", "--script",
                       Script("bot\nexpect-active Canvas/levelComplete\nwait 0.5\nexpect-pref cash 550\n")});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Has(result, "bot: the mission ended in success")) << result.output;
    EXPECT_TRUE(Has(result, "scene 'GamePlay'\n")) << result.output;
}

TEST_F(ScriptCommandTest, OptionsThatDoNotGoWithAScriptOrARecordingAreRefused) {
    // This file exists and reads well, so the refusals that use it come from the combination of
    // options.
    const std::string script = Script("wait 1\n");
    const std::string missing = (folder.Path() / "missing.txt").string();
    struct Refusal {
        std::vector<std::string> arguments;
        std::string line;
    };
    // Wording and order are compared exactly: --frames is named first even where --script was
    // typed first.
    const std::vector<Refusal> refusals{
        {{"run", "--script", missing}, "deadeye: --script: File does not exist: " + missing},
        {{"run", "--script", folder.Path().string()}, "deadeye: --script: File is actually a directory: " + folder.Path().string()},
        {{"play", "--script", missing}, "deadeye: --script: File does not exist: " + missing},
        {{"run", "--script", script, "--frames", "5"}, "deadeye: --frames excludes --script"},
        {{"run", "--script", script, "--seconds", "5"}, "deadeye: --seconds excludes --script"},
        {{"run", "--script", script, "--mission", "0", "--bot"}, "deadeye: --bot excludes --script"},
        {{"run", "--record", "out.txt"}, "deadeye: The following arguments were not expected: out.txt --record"},
        {{"play", "--script", script, "--record", "out.txt"}, "deadeye: --script excludes --record"},
        {{"play", "--script", script, "--frames", "5"}, "deadeye: --frames excludes --script"},
        {{"play", "--record", ""}, "deadeye: --record: must not be empty"},
        {{"play", "--record", "out.txt", "--frames", "1", "--screenshot", "shot.png"}, "deadeye: --screenshot excludes --record"},
    };
    for (const Refusal& refusal : refusals) {
        auto result = test::RunDeadeye(refusal.arguments);
        // Usage errors give 64, distinct from the 2 of a script that cannot be read or done.
        EXPECT_EQ(result.status, 64) << refusal.line << "\n" << result.output;
        // Equality over the whole output means nothing else may be printed beside the one line.
        EXPECT_EQ(result.output, refusal.line + " (deadeye --help lists the options)\n");
    }
}

}  // namespace
}  // namespace deadeye
