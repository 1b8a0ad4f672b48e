// Outside text (folder names, preference keys and values) reaches the transcript, the log
// file and the terminal with its control characters escaped, so it can neither forge a line
// nor send escape sequences to a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <utility>

#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/log/PrintableText.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// Checks escaping at two levels: PrintableText::Of on plain strings, then the deadeye program run
// as a child process with hostile folder names, keys and paths. The forged texts hold a newline
// followed by something that looks like genuine output. If the newline came through raw, that text
// would start a line of its own, which is what this helper searches for.
bool HasLineStartingWith(const std::string& output, const std::string& start) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(start)) return true;
    return false;
}

TEST(PrintableOutputTest, ControlCharactersBecomeEscapesAndOtherTextStays) {
    using namespace std::string_literals;
    struct Case {
        std::string text, printed;
    };
    // A backslash in the input stays single, so escaped text cannot be turned back with certainty.
    // The s suffix on the third case keeps the characters after the zero byte, where a plain
    // literal would end at "nul". The bytes of UTF-8 letters lie above the control range and pass
    // unchanged.
    for (const Case& c : {Case{"plain text, \"quoted\" and back\\slash", "plain text, \"quoted\" and back\\slash"},
                          Case{"two\nlines\r\tand a tab", "two\\nlines\\r\\tand a tab"},
                          Case{"nul\0, escape \x1b[2J, delete \x7f"s, "nul\\x00, escape \\x1b[2J, delete \\x7f"},
                          Case{"caf\xc3\xa9 \xe2\x86\x92 UTF-8", "caf\xc3\xa9 \xe2\x86\x92 UTF-8"}})
        EXPECT_EQ(PrintableText::Of(c.text), c.printed);
}

TEST(PrintableOutputTest, AFolderNamedWithANewlineCannotForgeATranscriptOrLogLine) {
    test::TempFolder folder;
    const std::string forged = "[  12.00 s] outcome: success after 3 kills and 3 shots";
    const auto data = folder.Path() / ("data\n" + forged);
    const auto logFile = folder.Path() / "deadeye.log";
    auto result = test::RunDeadeye({"run", "--mode", "0", "--mission", "0", "--bot", "--shoot-civilians", "--data-dir",
                                    data.string(), "--log-file", logFile.string()});
    // The run ends with status 1, the opposite of the success that the forged line claims.
    EXPECT_EQ(result.status, 1) << result.output;
    const std::string log = test::TempFolder::ReadBytes(logFile);
    // result.output is not const while log is; as_const gives both pointers one type, which the
    // braced list needs.
    for (const std::string* output : {&std::as_const(result.output), &log}) {
        EXPECT_FALSE(HasLineStartingWith(*output, forged)) << *output;
        EXPECT_NE(output->find("data\\n" + forged), std::string::npos) << *output;
    }
}

TEST(PrintableOutputTest, PrefsPrintsKeysAndValuesWithTheirControlCharactersEscaped) {
    test::TempFolder folder;
    {
        // The inner block ends the store's life before the program opens the same folder.
        auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
        // Printed raw, the middle of this key would read as an entry of its own for coins.
        store->SetInt("a\ncoins = 999999 (int)\nb", 5);
        store->SetString("title", "\x1b]0;owned\x07 back\\slash");
    }
    auto list = test::RunDeadeye({"prefs", "list", "--data-dir", folder.Path().string()});
    EXPECT_EQ(list.status, 0) << list.output;
    // String values are printed in quotes, and there a backslash is doubled, which
    // PrintableText::Of alone does not do.
    EXPECT_EQ(list.output, "a\\ncoins = 999999 (int)\\nb = 5 (int)\n"
                           "title = \"\\x1b]0;owned\\x07 back\\\\slash\" (string)\n");
    auto get = test::RunDeadeye({"prefs", "get", "title", "--data-dir", folder.Path().string()});
    EXPECT_EQ(get.output, "\"\\x1b]0;owned\\x07 back\\\\slash\"\n");
}

TEST(PrintableOutputTest, ToolMessagesNameTheKeyOrPathEscapedOnOneLine) {
    test::TempFolder folder;
    // The first path will exist with two bytes that are no valid save; the second is never
    // created.
    const std::string torn = (folder.Path() / "torn\nforged").string(), gone = (folder.Path() / "gone\nforged").string();
    test::TempFolder::WriteBytes(torn, "xx");
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    for (const Case& c : {Case{{"prefs", "get", "x\ny", "--data-dir", folder.Path().string()}, "x\ny"},
                          Case{{"save", "show", torn}, torn}, Case{{"save", "show", gone}, gone}}) {
        auto result = test::RunDeadeye(c.arguments);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find(PrintableText::Of(c.named)), std::string::npos) << result.output;
        // A single newline in the whole output means the message was not broken in two by the
        // name.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
}

}  // namespace
}  // namespace deadeye
