// The window's libraries are mapped by `play` alone and the network's by runs that talk to a
// server, read from the dynamic loader's own account of the files it loads; `play` without a
// usable window module fails as a window that cannot open, a run without a usable network module
// goes on offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "app/ExitStatus.h"
#include "app/WindowModule.h"
#include "platform/HttpTestServer.h"
#include "platform/http/HttpTransportModule.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// What only a window needs: the module itself and the libraries it brings.
const std::vector<std::string> kWindowLibraries{WindowModule::kFileName, "libSDL2", "libOpenGL", "libX11", "libstb"};
// What only a client of a server needs.
const std::vector<std::string> kNetworkLibraries{HttpTransportModule::kFileName, "libcurl"};

// The loader's account is printed along with the program's output.
const std::vector<std::string> kLoaderAccount{"LD_DEBUG=files", "SDL_VIDEODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};

// The files the loader reported loading (LD_DEBUG=files), from lines like
// "  1234:  file=libSDL2-2.0.so.0 [0];  needed by ...".
std::set<std::string> LoadedFiles(const std::string& output) {
    std::set<std::string> files;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find("file=");
        if (start == std::string::npos) continue;
        const std::size_t end = line.find(' ', start);
        files.insert(line.substr(start + 5, end == std::string::npos ? std::string::npos : end - start - 5));
    }
    return files;
}

bool Loaded(const std::set<std::string>& files, const std::string& library) {
    for (const std::string& file : files)
        if (file.find(library) != std::string::npos) return true;
    return false;
}

struct LoadCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    bool mapsWindow;
    bool mapsNetwork;
};

class LibraryLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LibraryLoadTest, WindowAndNetworkLibrariesAreMappedOnlyWhenUsed) {
    const LoadCase& c = GetParam();
    test::TempFolder folder;
    std::vector<std::string> command{DEADEYE_BINARY, "--data-dir", (folder.Path() / "data").string()};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    // SDL's display-less driver has no OpenGL, so `play` loads everything and then cannot open
    // its window, on any machine.
    test::ChildProcess child(command, kLoaderAccount);
    const test::ProcessResult result = child.Finish();
    ASSERT_EQ(result.status, c.status) << result.output;
    const std::set<std::string> files = LoadedFiles(result.output);
    ASSERT_TRUE(Loaded(files, "libc.so")) << "no account of the loaded files:\n" << result.output;
    for (const std::string& library : kWindowLibraries) EXPECT_EQ(Loaded(files, library), c.mapsWindow) << library;
    for (const std::string& library : kNetworkLibraries) EXPECT_EQ(Loaded(files, library), c.mapsNetwork) << library;
}

INSTANTIATE_TEST_SUITE_P(Commands, LibraryLoadTest,
                         ::testing::Values(LoadCase{"Version", {"--version"}, 0, false, false},
                                           LoadCase{"HeadlessMission", {"run", "--mode", "0", "--mission", "0", "--bot", "--seed", "1"}, 0, false, false},
                                           LoadCase{"HeadlessScene", {"run", "--frames", "5"}, 0, false, false},
                                           // The window fails before the game asks for a network client.
                                           LoadCase{"PlayWithoutDisplay", {"play", "--frames", "1"}, ExitStatus::kNoWindow, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenModuleCase {
    const char* name;
    const char* moduleBytes;  // null: no module at all
    const char* error;
};

class BrokenWindowModuleTest : public ::testing::TestWithParam<BrokenModuleCase> {};

// The executable copied to a folder of its own, with no module or a damaged one beside it.
TEST_P(BrokenWindowModuleTest, PlayFailsAsAWindowThatCannotOpen) {
    const BrokenModuleCase& c = GetParam();
    test::TempFolder folder;
    const std::filesystem::path executable = folder.Path() / "deadeye";
    std::filesystem::copy_file(DEADEYE_BINARY, executable);
    if (c.moduleBytes) test::TempFolder::WriteBytes(folder.Path() / WindowModule::kFileName, c.moduleBytes);
    const std::filesystem::path shot = folder.Path() / "shot.png";
    test::ChildProcess child({executable.string(), "--data-dir", (folder.Path() / "data").string(), "play", "--frames",
                              "1", "--screenshot", shot.string()});
    const test::ProcessResult result = child.Finish();
    EXPECT_EQ(result.status, ExitStatus::kNoWindow) << result.output;
    EXPECT_NE(result.output.find("cannot play in a window: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.error), std::string::npos) << result.output;
    EXPECT_NE(result.output.find((folder.Path() / WindowModule::kFileName).string()), std::string::npos) << result.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

const BrokenModuleCase kBrokenModules[]{{"Missing", nullptr, " is missing"},
                                        {"NotALibrary", "not a shared library", "cannot load the module"}};

INSTANTIATE_TEST_SUITE_P(Modules, BrokenWindowModuleTest, ::testing::ValuesIn(kBrokenModules),
                         [](const auto& info) { return std::string(info.param.name); });

// A headless run that asks for a network client loads the transport and reaches the server,
// without any of the window's libraries.
TEST(NetworkModuleTest, AHeadlessClientOfAServerMapsTheTransportAlone) {
    test::HttpTestServer server;
    test::ChildProcess child({DEADEYE_HTTP_PROBE, server.Url("/hello")}, kLoaderAccount);
    const test::ProcessResult result = child.Finish();
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("status 200: hello"), std::string::npos) << result.output;
    const std::set<std::string> files = LoadedFiles(result.output);
    for (const std::string& library : kNetworkLibraries) EXPECT_TRUE(Loaded(files, library)) << library;
    for (const std::string& library : kWindowLibraries) EXPECT_FALSE(Loaded(files, library)) << library;
}

class BrokenHttpModuleTest : public ::testing::TestWithParam<BrokenModuleCase> {};

// The headless client copied to a folder of its own: it says once why it is offline, and its
// request ends as a network failure instead of the run ending.
TEST_P(BrokenHttpModuleTest, TheRunGoesOnOffline) {
    const BrokenModuleCase& c = GetParam();
    test::HttpTestServer server;
    test::TempFolder folder;
    const std::filesystem::path executable = folder.Path() / "probe";
    std::filesystem::copy_file(DEADEYE_HTTP_PROBE, executable);
    const std::filesystem::path module = folder.Path() / HttpTransportModule::kFileName;
    if (c.moduleBytes) test::TempFolder::WriteBytes(module, c.moduleBytes);
    test::ChildProcess child({executable.string(), server.Url("/hello")}, kLoaderAccount);
    const test::ProcessResult result = child.Finish();
    ASSERT_EQ(result.status, 0) << result.output;
    const std::size_t offline = result.output.find("staying offline: ");
    ASSERT_NE(offline, std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("staying offline: ", offline + 1), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.error), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(module.string()), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("failed: "), std::string::npos) << result.output;
    EXPECT_EQ(server.RequestsSeen(), 0);
    EXPECT_FALSE(Loaded(LoadedFiles(result.output), "libcurl")) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Modules, BrokenHttpModuleTest, ::testing::ValuesIn(kBrokenModules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadeye
