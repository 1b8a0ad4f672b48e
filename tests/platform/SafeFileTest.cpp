// The safe file operations against odd paths and failing file calls.
#include "platform/files/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/files/FileFaults.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

class SafeFileTest : public testing::Test {
protected:
    ~SafeFileTest() override { FileFaults::Disarm(); }
    TempFolder folder;
};

struct OddPath {
    const char* name;
    fs::path (*make)(const fs::path& folder);
    SafeFile::ReadFailure failure;
    const char* says;
};

const OddPath kOddPaths[] = {
    {"Missing", [](const fs::path& f) { return f / "none"; }, SafeFile::ReadFailure::Missing, "no file"},
    {"Directory",
     [](const fs::path& f) {
         fs::create_directory(f / "dir");
         return f / "dir";
     },
     SafeFile::ReadFailure::NotARegularFile, "is not a regular file"},
    {"Fifo",
     [](const fs::path& f) {
         ::mkfifo((f / "fifo").c_str(), 0600);
         return f / "fifo";
     },
     SafeFile::ReadFailure::NotARegularFile, "is not a regular file"},
    {"EndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); }, SafeFile::ReadFailure::NotARegularFile,
     "is not a regular file"},
    {"SymlinkLoop",
     [](const fs::path& f) {
         fs::create_symlink(f / "b", f / "a");
         fs::create_symlink(f / "a", f / "b");
         return f / "a";
     },
     SafeFile::ReadFailure::Unreadable, "Too many levels of symbolic links"},
    {"HugeSparseFile",
     [](const fs::path& f) {
         std::ofstream(f / "huge").close();
         fs::resize_file(f / "huge", std::uintmax_t{1} << 30);
         return f / "huge";
     },
     SafeFile::ReadFailure::TooLarge, "is too large"},
};

// Only regular files of a sane size are read; the rest is refused at once with the reason.
TEST_F(SafeFileTest, ReadsOnlyRegularFilesOfASaneSize) {
    for (const OddPath& c : kOddPaths) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.make(folder.Path());
        std::string error;
        SafeFile::ReadFailure failure{};
        EXPECT_FALSE(SafeFile::ReadAll(path, error, &failure));
        EXPECT_EQ(failure, c.failure);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Nothing but a regular file is ever moved aside or replaced.
TEST_F(SafeFileTest, NeverMovesOrReplacesWhatIsNotARegularFile) {
    TempFolder::WriteBytes(folder.Path() / "target", "kept");
    fs::create_directory(folder.Path() / "dir");
    ::mkfifo((folder.Path() / "fifo").c_str(), 0600);
    fs::create_symlink(folder.Path() / "target", folder.Path() / "link");
    const std::uint8_t bytes[] = {1, 2, 3};
    for (const char* name : {"dir", "fifo", "link"}) {
        SCOPED_TRACE(name);
        const fs::path path = folder.Path() / name;
        const fs::file_type type = fs::symlink_status(path).type();
        std::string error;
        EXPECT_FALSE(SafeFile::MoveAside(path, error));
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
        EXPECT_FALSE(SafeFile::WriteAtomically(path, bytes, error));
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(path).type(), type);
    }
    EXPECT_EQ(TempFolder::ReadBytes(folder.Path() / "target"), "kept");
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// A folder that cannot be searched ends the search for an aside name with the folder and the
// errno, instead of taking every name as taken for ever.
TEST_F(SafeFileTest, AnUnsearchableFolderIsReportedNotSearchedForEver) {
    const fs::path file = folder.Path() / "save.dat";
    TempFolder::WriteBytes(file, "damaged");
    FileFaults::Arm(0, EACCES, "lstat", 1'000'000);
    std::string error;
    EXPECT_FALSE(SafeFile::FreeAsideName(file, {"-wal"}, error));
    EXPECT_NE(error.find(folder.Path().string()), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
    EXPECT_LT(FileFaults::Calls(), 10);
}

struct FailingCall {
    const char* call;
    long nth;          // which call of that name fails, from 0
    bool afterRename;  // the new bytes are in place, only not known to be durable
};

// Each step of a save that fails is reported with its own errno, and the old file stays whole;
// that includes the folder's sync after the rename.
TEST_F(SafeFileTest, EachFailingStepOfASaveIsReportedWithItsErrno) {
    const fs::path file = folder.Path() / "save.dat";
    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    for (const FailingCall c : {FailingCall{"lstat", 0, false}, FailingCall{"mkstemp", 0, false},
                                FailingCall{"write", 0, false}, FailingCall{"fsync", 0, false},
                                FailingCall{"close", 0, false}, FailingCall{"rename", 0, false},
                                FailingCall{"open", 0, true}, FailingCall{"fsync", 1, true}}) {
        SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.nth));
        TempFolder::WriteBytes(file, "old");
        FileFaults::Arm(c.nth, EROFS, c.call);
        std::string error;
        EXPECT_FALSE(SafeFile::WriteAtomically(file, bytes, error));
        EXPECT_TRUE(FileFaults::Delivered());
        FileFaults::Disarm();
        EXPECT_NE(error.find(std::strerror(EROFS)), std::string::npos) << error;
        const std::string now = TempFolder::ReadBytes(file);
        EXPECT_EQ(now, c.afterRename ? "new" : "old");
    }
}

// Temporaries an interrupted save left beside the file go with the next save that succeeds.
TEST_F(SafeFileTest, ASuccessfulSaveRemovesTheTemporariesOfAnInterruptedOne) {
    const fs::path file = folder.Path() / "save.dat";
    for (const char* name : {".save.dat.tmp-a1b2c3", ".save.dat.tmp-ZZZZZZ", ".other.dat.tmp-a1b2c3", "save.dat.tmp-x"})
        TempFolder::WriteBytes(folder.Path() / name, "leftover");
    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    std::string error;
    ASSERT_TRUE(SafeFile::WriteAtomically(file, bytes, error)) << error;
    EXPECT_FALSE(fs::exists(folder.Path() / ".save.dat.tmp-a1b2c3"));
    EXPECT_FALSE(fs::exists(folder.Path() / ".save.dat.tmp-ZZZZZZ"));
    EXPECT_TRUE(fs::exists(folder.Path() / ".other.dat.tmp-a1b2c3"));
    EXPECT_TRUE(fs::exists(folder.Path() / "save.dat.tmp-x"));
}

// Writes "new" to the temporary it is given.
bool FillWithNew(const fs::path& temporary, std::string&) {
    TempFolder::WriteBytes(temporary, "new");
    return true;
}

// A file made whole is there complete or not at all; each failing step says so with its errno
// and leaves no temporary, and only a failure after the rename leaves the (complete) file.
TEST_F(SafeFileTest, AFileMadeWholeIsThereCompleteOrNotAtAll) {
    const fs::path file = folder.Path() / "store.db";
    for (const FailingCall c : {FailingCall{"mkstemp", 0, false}, FailingCall{"open", 0, false},
                                FailingCall{"fsync", 0, false}, FailingCall{"close", 1, false},
                                FailingCall{"rename", 0, false}, FailingCall{"open", 1, true},
                                FailingCall{"fsync", 1, true}}) {
        SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.nth));
        fs::remove(file);
        FileFaults::Arm(c.nth, EROFS, c.call);
        std::string error;
        EXPECT_FALSE(SafeFile::CreateWhole(file, FillWithNew, error));
        EXPECT_TRUE(FileFaults::Delivered());
        FileFaults::Disarm();
        EXPECT_NE(error.find(std::strerror(EROFS)), std::string::npos) << error;
        EXPECT_EQ(fs::exists(file), c.afterRename);
        if (c.afterRename) {
            EXPECT_EQ(TempFolder::ReadBytes(file), "new");
        }
        EXPECT_TRUE(TempFolder::NamesContaining(folder.Path(), ".tmp-").empty());
    }
    fs::remove(file);
    std::string error;
    ASSERT_TRUE(SafeFile::CreateWhole(file, FillWithNew, error)) << error;
    EXPECT_EQ(TempFolder::ReadBytes(file), "new");
    EXPECT_TRUE(TempFolder::NamesContaining(folder.Path(), ".tmp-").empty());
}

// A filler that fails, or a file that appears while the new one is made, ends the attempt with
// the file as it was and the temporary gone.
TEST_F(SafeFileTest, AFileMadeWholeNeverReplacesOneThatAppeared) {
    const fs::path file = folder.Path() / "store.db";
    struct Case {
        const char* name;
        SafeFile::Filler fill;
        bool appears;
        const char* says;
    };
    const Case cases[] = {
        {"FillerFails",
         [](const fs::path&, std::string& error) {
             error = "no room for it";
             return false;
         },
         false, "no room for it"},
        {"FileAppears",
         [&](const fs::path& temporary, std::string&) {
             TempFolder::WriteBytes(file, "appeared");
             TempFolder::WriteBytes(temporary, "new");
             return true;
         },
         true, std::strerror(EEXIST)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        std::string error;
        EXPECT_FALSE(SafeFile::CreateWhole(file, c.fill, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(fs::exists(file), c.appears);
        if (c.appears) {
            EXPECT_EQ(TempFolder::ReadBytes(file), "appeared");
        }
        EXPECT_TRUE(TempFolder::NamesContaining(folder.Path(), ".tmp-").empty());
    }
}

// A read error is retried; one that persists is reported with its errno.
TEST_F(SafeFileTest, ReadErrorsAreRetriedThenReported) {
    const fs::path file = folder.Path() / "save.dat";
    TempFolder::WriteBytes(file, "sound");
    for (const long failures : {1L, 1000L}) {
        SCOPED_TRACE(failures);
        FileFaults::Arm(0, EIO, "read", failures);
        std::string error;
        SafeFile::ReadFailure failure{};
        const auto bytes = SafeFile::ReadAll(file, error, &failure);
        FileFaults::Disarm();
        if (failures == 1) {
            ASSERT_TRUE(bytes) << error;
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "sound");
        } else {
            EXPECT_FALSE(bytes);
            EXPECT_EQ(failure, SafeFile::ReadFailure::Unreadable);
            EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace deadeye
