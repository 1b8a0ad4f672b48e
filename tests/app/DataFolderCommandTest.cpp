// The deadeye command on odd save files, a data folder another process holds, and stored values
// it cannot read: each command line with its exit status and the line it must print.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/files/DataFolderLock.h"
#include "support/ProcessRunner.h"
#include "support/StoreFileBytes.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The save file that the run cases look for inside the data folder. If the command used another
// name, the check that no save file appeared would pass without testing anything.
constexpr const char* kSaveFileName = "org.deadeye.sniperdataFile.txt";

struct Prepared {
    // Inside the initialisers the names mean the parameters, which hide the members, so the moves
    // take from the arguments.
    Prepared(std::vector<std::string> arguments, std::string line, bool first = true, std::function<void()> after = {})
        : arguments(std::move(arguments)), line(std::move(line)), first(first), after(std::move(after)) {}
    std::vector<std::string> arguments;
    std::string line;             // the line the command must print
    bool first = true;            // as its first line (else anywhere)
    std::function<void()> after;  // more checks once the command has ended
};

struct CommandCase {
    const char* name;
    int status;
    // Runs inside the test body, once the scratch folder exists. It sets up the files, may leave a
    // lock in held for the time the command runs, and returns what to run and expect.
    std::function<Prepared(const fs::path& folder, std::unique_ptr<DataFolderLock>& held)> prepare;
};

// Another process holding the folder for as long as the case runs.
std::unique_ptr<DataFolderLock> Hold(const fs::path& folder) {
    // Does not wait, since nobody else should hold a fresh scratch folder. The test process takes
    // the lock itself, which makes it the other process from the command's point of view.
    auto attempt = DataFolderLock::Acquire(folder, std::chrono::milliseconds(0));
    EXPECT_EQ(attempt.outcome, DataFolderLock::Outcome::Held) << attempt.message;
    return std::move(attempt.lock);
}

std::string InUse(const fs::path& folder) {
    return "the data folder " + folder.string() + " is in use by another deadeye process";
}

// Looks at the path itself without following a symbolic link, and gives not_found for a missing
// path instead of throwing, so the cases can also check that nothing was created.
void ExpectType(const fs::path& path, fs::file_type type) { EXPECT_EQ(fs::symlink_status(path).type(), type) << path; }

const CommandCase kCases[] = {
    {"ShowADirectory", 1,
     [](const fs::path& f, auto&) {
         return Prepared{{"save", "show", f.string()}, f.string() + " is not a regular file"};
     }},
    {"ShowAnEndlessDevice", 1,
     [](const fs::path&, auto&) {
         // This device never reaches an end of file, so the command has to refuse it by type
         // rather than read it through.
         return Prepared{{"save", "show", "/dev/zero"}, "/dev/zero is not a regular file"};
     }},
    {"ShowAFifo", 1,
     [](const fs::path& f, auto&) {
         ::mkfifo((f / "fifo").c_str(), 0600);
         // A plain open for reading would block here, because no writer ever opens the fifo.
         return Prepared{{"save", "show", (f / "fifo").string()}, (f / "fifo").string() + " is not a regular file"};
     }},
    {"ShowASymlinkLoop", 1,
     [](const fs::path& f, auto&) {
         // The two links point at each other, so resolving either one fails with the system's loop
         // error, whose text the expected line quotes.
         fs::create_symlink(f / "b", f / "a");
         fs::create_symlink(f / "a", f / "b");
         return Prepared{{"save", "show", (f / "a").string()},
                         "cannot open " + (f / "a").string() + ": Too many levels of symbolic links"};
     }},
    {"ShowAHugeFile", 1,
     [](const fs::path& f, auto&) {
         std::ofstream(f / "huge").close();
         // Sets the length without writing the data: 1 << 30 is 1073741824 bytes, 256 times the
         // limit of 4194304.
         fs::resize_file(f / "huge", std::uintmax_t{1} << 30);
         return Prepared{{"save", "show", (f / "huge").string()},
                         (f / "huge").string() + " is too large (1073741824 bytes, at most 4194304)"};
     }},
    {"ApplyToAFifoLeavesItAlone", 3,
     [](const fs::path& f, auto&) {
         // A local copy, because the later check captures it by value and runs after this function
         // has returned.
         const fs::path fifo = f / "fifo";
         ::mkfifo(fifo.c_str(), 0600);
         return Prepared{{"save", "apply", fifo.string(), "new"},
                         "The save file " + fifo.string() + " cannot be read (" + fifo.string() +
                             " is not a regular file); it is left as it is and progress of this run is kept in memory only",
                         true, [fifo] { ExpectType(fifo, fs::file_type::fifo); }};
     }},
    {"ApplyInAFolderInUse", 5,
     [](const fs::path& f, auto& held) {
         held = Hold(f);
         // The command must stop before it writes: afterwards the save file may not exist.
         return Prepared{{"save", "apply", (f / "save.dat").string(), "new"}, InUse(f),
                         true, [f] { ExpectType(f / "save.dat", fs::file_type::not_found); }};
     }},
    {"RunInAFolderInUse", 5,
     [](const fs::path& f, auto& held) {
         held = Hold(f);
         return Prepared{{"run", "--mission", "0", "--bot", "--data-dir", f.string()}, InUse(f),
                         true, [f] { ExpectType(f / kSaveFileName, fs::file_type::not_found); }};
     }},
    {"ShowInAFolderInUseNeedsNoLock", 0,
     [](const fs::path& f, auto& held) {
         // The save file is made before the lock is taken, since applying to a folder in use ends
         // with status 5.
         EXPECT_EQ(test::RunDeadeye({"save", "apply", (f / "save.dat").string(), "new"}).status, 0);
         held = Hold(f);
         return Prepared{{"save", "show", (f / "save.dat").string()}, "{"};
     }},
    {"PrefsListInAFolderInUseNeedsNoLock", 0,
     [](const fs::path& f, auto& held) {
         // The temporary store is gone at the end of this statement, before the lock is taken.
         SqlitePreferenceStore::OpenInFolder(f)->SetInt("coins", 20);
         held = Hold(f);
         return Prepared{{"prefs", "list", "--data-dir", f.string()}, "coins = 20 (int)"};
     }},
    {"GetAStoredValueThatCannotBeRead", 1,
     [](const fs::path& f, auto&) {
         {
             // The inner scope closes the store before the database file is changed underneath it.
             auto store = SqlitePreferenceStore::OpenInFolder(f);
             store->SetFloat("volume", 0.1f);
             store->Flush();
         }
         // Puts 1e300 in place of the stored number, a valid double that no float can hold, so the
         // value is present but unreadable as a float. The search uses 0.1f because that is the
         // value stored; 0.1 as a double has different bits.
         test::ReplaceStoredDouble(f / SqlitePreferenceStore::kFileName, 0.1f, 1e300);
         return Prepared{{"prefs", "get", "volume", "--data-dir", f.string()},
                         "preference \"volume\" is stored but its value cannot be read", false};
     }},
    {"WonMissionWhoseSaveFileIsADirectory", 3,
     [](const fs::path& f, auto&) {
         // A directory stands where the save file belongs. The entry inside it lets the later
         // check show that the directory was not cleared away to make room.
         fs::create_directories(f / kSaveFileName / "inside");
         return Prepared{{"run", "--mission", "0", "--bot", "--data-dir", f.string()},
                         "not kept: progress not saved: the save file " + (f / kSaveFileName).string() +
                             " could not be read (" + (f / kSaveFileName).string() + " is not a regular file)",
                         false, [f] { ExpectType(f / kSaveFileName / "inside", fs::file_type::directory); }};
     }},
};

class DataFolderCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(DataFolderCommandTest, ExitsWithItsStatusAndSaysWhy) {
    TempFolder folder;
    // Declared after the folder and so destroyed before it: the lock is let go before the scratch
    // folder is removed, even if preparing throws.
    std::unique_ptr<DataFolderLock> held;
    const Prepared prepared = GetParam().prepare(folder.Path(), held);
    const test::ProcessResult result = test::RunDeadeye(prepared.arguments);
    // The lock must last until the command has ended, or the cases about a folder in use would
    // find it free.
    held.reset();
    EXPECT_EQ(result.status, GetParam().status) << result.output;
    if (prepared.first) {
        // Without a newline, find gives npos and the whole output is compared.
        EXPECT_EQ(result.output.substr(0, result.output.find('\n')), prepared.line) << result.output;
    } else {
        // The added newline ties the text to the end of a line, while its start may follow other
        // text on the same line.
        EXPECT_NE(result.output.find(prepared.line + "\n"), std::string::npos) << result.output;
    }
    if (prepared.after) prepared.after();
}

INSTANTIATE_TEST_SUITE_P(Commands, DataFolderCommandTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace deadeye
