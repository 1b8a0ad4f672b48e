// Reading input scripts: every line is checked before anything runs, and each wrong line
// is named as FILE:LINE with what is wrong with it.
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace deadeye {
namespace {

using Kind = InputScriptCommand::Kind;

// Feeds script text to InputScript::Parse and compares what comes back, without running a command.
// A script with a wrong line must give a false result and fill the caller's vector with one
// message for each such line. A correct one gives a script whose commands() keep the order of the
// text, with targets, numbers and pointer data already separated. The tests go from single wrong
// lines, through several in one text, to a whole valid session.
TEST(InputScriptTest, RefusesLinesThatCannotBeReadWithTheirFileAndLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The numeric cases sit at the edges of parsing. 1e999 overflows a double, while 1e39 fits a
    // double but not a float, whose largest value is about 3.4e38; both are refused as not being
    // numbers. A nan must be caught by name, because a check for less than zero is false for it.
    // 99999999999 is all digits but too large for a 32-bit ID.
    const std::vector<Case> cases{
        {"jump", "s.txt:2: unknown command jump"},
        {"\"click\" A", "s.txt:2: unknown command click"},
        {"wait", "s.txt:2: expected wait SECONDS"},
        {"wait 1 2", "s.txt:2: expected wait SECONDS"},
        {"wait soon", "s.txt:2: SECONDS must be a number, not soon"},
        {"wait -1", "s.txt:2: SECONDS must not be negative, not -1"},
        {"wait nan", "s.txt:2: SECONDS must be a number, not nan"},
        {"wait 1e999", "s.txt:2: SECONDS must be a number, not 1e999"},
        {"click", "s.txt:2: expected click TARGET"},
        {"click \"PLAY", "s.txt:2: the quote is not closed"},
        {"click \"PLAY\"x", "s.txt:2: a quoted word must end at a blank"},
        {"click \"\"", "s.txt:2: TARGET must not be empty"},
        {"swipe 1", "s.txt:2: expected swipe DX DY"},
        {"swipe 1 up", "s.txt:2: DY must be a number, not up"},
        {"swipe 1e39 0", "s.txt:2: DX must be a number, not 1e39"},
        {"slider Canvas/Zoom", "s.txt:2: expected slider TARGET VALUE"},
        {"slider \"ZOOM\" 1", "s.txt:2: TARGET must be a scene path here, not a quoted label"},
        {"slider Canvas/Zoom \"1\"", "s.txt:2: VALUE must be a number, not 1"},
        {"fire now", "s.txt:2: expected fire"},
        {"until-active A 1 2", "s.txt:2: expected until-active TARGET [SECONDS]"},
        {"until-active A -3", "s.txt:2: SECONDS must not be negative, not -3"},
        {"expect-active", "s.txt:2: expected expect-active TARGET"},
        {"expect-pref cash", "s.txt:2: expected expect-pref KEY VALUE"},
        {"expect-pref \"\" 1", "s.txt:2: KEY must not be empty"},
        {"bot 3", "s.txt:2: expected bot"},
        {"pointer press 0 1 2", "s.txt:2: the pointer must go down, move, up or cancel, not press"},
        {"pointer down 0 1", "s.txt:2: pointer down takes ID X Y"},
        {"pointer cancel 0 1 2", "s.txt:2: pointer cancel takes only the ID"},
        {"pointer up x 1 2", "s.txt:2: ID must be a whole number"},
        {"pointer up 99999999999 1 2", "s.txt:2: ID must be a whole number"},
        {"wheel 1 2", "s.txt:2: expected wheel X Y STEPS"},
        {"frame -0.1", "s.txt:2: SECONDS must not be negative, not -0.1"},
        {"screen 0 720", "s.txt:2: WIDTH must be a whole number of pixels from 1 to 65536, not 0"},
        {"screen 1280 tall", "s.txt:2: HEIGHT must be a whole number of pixels from 1 to 65536, not tall"},
        {"jump\x1b[2J", "s.txt:2: unknown command jump\\x1b[2J"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The wrong line stands second, between a comment and a valid command, so the 2 in the
        // messages shows that comment lines are counted too.
        const std::string text = std::string("# first line\n") + c.line + "\nwait 1\n";
        EXPECT_FALSE(InputScript::Parse(text, "s.txt", errors)) << c.line;
        // Comparing the whole vector also fails when one mistake yields two messages or spills
        // over to the line after it.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.line;
    }
}

TEST(InputScriptTest, ReportsEveryWrongLineNotOnlyTheFirst) {
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("wait x\nfire\r\nclick\n", "s.txt", errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"s.txt:1: SECONDS must be a number, not x", "s.txt:3: expected click TARGET"}));
}

TEST(InputScriptTest, ReadsCommandsWithTheirTargetsAndNumbers) {
    const std::string text =
        "# a session\n"
        "\n"
        "click Canvas/Home/PlayButton   # the big one\n"
        "click \"Play \\\"now\\\" #1\"\n"
        "slider Canvas/Zoom 0.5\n"
        "until-active Canvas/Levels\n"
        "until-active \"START\" 2.5\n"
        "expect-pref name \"two words\"\n"
        "pointer cancel 3\n"
        "pointer move 2147483647 10.5 -4\n"
        "frame\n"
        "frame 0.02\n"
        "\t\n";
    std::vector<std::string> errors;
    auto script = InputScript::Parse(text, "s.txt", errors);
    // An assertion, since the checks below dereference the script.
    ASSERT_TRUE(script) << ::testing::PrintToString(errors);
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, Kind::Click);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].target, "Canvas/Home/PlayButton");
    EXPECT_FALSE(c[0].label);
    // The written form ends where the command does: the trailing comment and the blanks before it
    // are dropped.
    EXPECT_EQ(c[0].written, "click Canvas/Home/PlayButton");
    // Inside quotes a backslash keeps the next quote as text, and # does not start a comment.
    EXPECT_EQ(c[1].target, "Play \"now\" #1");
    EXPECT_TRUE(c[1].label);
    EXPECT_EQ(c[2].numbers, std::vector<double>{0.5});
    // Left-out optional seconds give an empty list and not a default number, so whoever runs the
    // command can tell the two apart.
    EXPECT_TRUE(c[3].numbers.empty());
    EXPECT_EQ(c[4].numbers, std::vector<double>{2.5});
    EXPECT_TRUE(c[4].label);
    EXPECT_EQ(c[5].key, "name");
    EXPECT_EQ(c[5].value, "two words");
    EXPECT_EQ(c[6].phase, PointerInput::Phase::Cancel);
    EXPECT_EQ(c[6].pointerId, 3);
    // The largest 32-bit signed value is still accepted as an ID.
    EXPECT_EQ(c[7].pointerId, 2147483647);
    EXPECT_EQ(c[7].numbers, (std::vector<double>{10.5, -4}));
    EXPECT_TRUE(c[8].numbers.empty());
    EXPECT_EQ(c[9].numbers, std::vector<double>{0.02});
    EXPECT_EQ(script->Where(c[9]), "s.txt:12");
}

}  // namespace
}  // namespace deadeye
