// The window's libraries are mapped by `play` alone, read from the dynamic loader's own account
// of the files it loads; `play` without a usable window module fails as a window that cannot open.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "app/ExitStatus.h"
#include "app/WindowModule.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// What only a window needs: the module itself and the libraries it brings.
const std::vector<std::string> kWindowLibraries{WindowModule::kFileName, "libSDL2", "libOpenGL", "libX11", "libstb",
                                                "libcurl"};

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
};

class LibraryLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LibraryLoadTest, WindowLibrariesAreMappedOnlyToPlay) {
    const LoadCase& c = GetParam();
    test::TempFolder folder;
    std::vector<std::string> command{DEADEYE_BINARY, "--data-dir", (folder.Path() / "data").string()};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    // SDL's display-less driver has no OpenGL, so `play` loads everything and then cannot open
    // its window, on any machine.
    test::ChildProcess child(command, {"LD_DEBUG=files", "SDL_VIDEODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    const test::ProcessResult result = child.Finish();
    ASSERT_EQ(result.status, c.status) << result.output;
    const std::set<std::string> files = LoadedFiles(result.output);
    ASSERT_TRUE(Loaded(files, "libc.so")) << "no account of the loaded files:\n" << result.output;
    for (const std::string& library : kWindowLibraries) EXPECT_EQ(Loaded(files, library), c.mapsWindow) << library;
}

INSTANTIATE_TEST_SUITE_P(Commands, LibraryLoadTest,
                         ::testing::Values(LoadCase{"Version", {"--version"}, 0, false},
                                           LoadCase{"HeadlessMission", {"run", "--mode", "0", "--mission", "0", "--bot", "--seed", "1"}, 0, false},
                                           LoadCase{"HeadlessScene", {"run", "--frames", "5"}, 0, false},
                                           LoadCase{"PlayWithoutDisplay", {"play", "--frames", "1"}, ExitStatus::kNoWindow, true}),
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

INSTANTIATE_TEST_SUITE_P(Modules, BrokenWindowModuleTest,
                         ::testing::Values(BrokenModuleCase{"Missing", nullptr, " is missing"},
                                           BrokenModuleCase{"NotALibrary", "not a shared library", "cannot load the module"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadeye
