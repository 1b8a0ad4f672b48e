// Application settings: links, quitting and the data folder.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Exercises the process-wide application settings through their static functions: which links
// reach the installed opener, and what quitting and choosing a data folder change. The opener and
// the folder path are static state that outlives a test, so the fixture's destructor clears both.
// This matters for the opener above all, since the one in the link test captures a local vector by
// reference.
class ApplicationTest : public test::TestWorld {
protected:
    ~ApplicationTest() override {
        Application::SetUrlOpener(nullptr);
        Application::SetPersistentDataPath("");
    }
};

TEST_F(ApplicationTest, OnlyPlainWebLinksAreHandedToTheOpener) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* url : {"https://example.org/store?id=1", "http://example.org"}) EXPECT_TRUE(Application::OpenURL(url));
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/a b", "https://x.org/\n--help",
                            "-https://x.org", "HTTPS://x.org", ""})
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    // The opener records whatever it is given, so the exact list shows that the refused links were
    // stopped before the opener, which a false return alone would not show.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/store?id=1", "http://example.org"}));
    EXPECT_TRUE(Logged("OpenURL refused"));
}

TEST_F(ApplicationTest, QuitStopsTheRunAndTheDataFolderIsCreatedWhereAsked) {
    EXPECT_TRUE(Application::isPlaying());
    Application::Quit();
    EXPECT_FALSE(Application::isPlaying());
    test::TempFolder folder;
    const std::string nested = (folder.Path() / "a" / "b").string();
    Application::SetPersistentDataPath(nested);
    EXPECT_EQ(Application::persistentDataPath(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(Application::identifier(), "org.deadeye.sniper");
}

}  // namespace
}  // namespace deadeye
